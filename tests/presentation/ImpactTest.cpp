// How the match's big moments look, on the real board with its tiles and soldiers: a blast flashes, rings
// and throws debris sized by what it takes and jolts the camera for a moment (never in the result's move);
// a captured tile pops and settles exactly back; a landing that turns a long line shows "+N"; a frozen
// team wears ice while its ring counts the freeze down.
#include "tests/match/MatchWorld.h"

#include "launch/Catapult.h"
#include "launch/CatapultModel.h"
#include "launch/LaunchTemplates.h"
#include "match/MatchEvents.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "presentation/effects/BlastReach.h"
#include "presentation/effects/FreezeLook.h"
#include "presentation/effects/TilePops.h"
#include "presentation/effects/TurnPopups.h"
#include "presentation/effects/VfxBank.h"
#include "presentation/stage/GameCamera.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace Flankfall;
using fftest::MatchWorld;

// Drives the effects by publishing match events, or by changing the master's state, in a
// MatchWorld, then steps frames and reads what particles, camera, tiles, popups and materials have
// become. SetUp adds the two things the blast tests need, an effects bank and a camera in a known
// pose, and runs a frame so that they have started. Popups and tile pops are checked right after
// the event as well as some frames later, while particles and ice need a frame first. Many checks
// ask for exact equality, because an effect must put back the very pose or material it found.
struct Impact : ::testing::Test {
    MatchWorld w;
    VfxBank* bank = nullptr;
    GameCamera* camera = nullptr;
    // The camera's resting pose. A jolt moves the camera away from it and has to bring it back to
    // exactly this value.
    const ff::Vec3 still{0.0f, 20.0f, -24.0f};

    void SetUp() override {
        RegisterVfxTemplates(w.world);
        bank = w.world.Instantiate(VfxBank::TEMPLATE_NAME)->GetComponent<VfxBank>();
        ff::GameObject& o = w.world.CreateObject("Main Camera");
        o.transform().SetPosition(still);
        o.transform().SetRotation(ff::EulerDegrees(40.0f, 0.0f, 0.0f));
        o.AddComponent<ff::Camera>();
        camera = &o.AddComponent<GameCamera>();
        camera->m_winnerData.m_position = {2.0f, 10.0f, -16.0f};
        // Both angles are the same, so the end of the glide doesn't depend on which entry is used.
        camera->m_winnerData.m_angle = {{30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}};
        w.Frames(1);
    }

    // the blast's two effects one frame apart, as the bomb makes them
    static ff::ParticleSettings SystemSettings(ff::GameObject& fx, const std::string& name) {
        std::vector<ff::ParticleSystem*> systems;
        fx.GetComponentsInChildren(systems);
        for (ff::ParticleSystem* s : systems)
            if (s->gameObject().name() == name) return s->settings();
        ADD_FAILURE() << "no system " << name;
        return {};
    }
    // The flag tells the two events apart: false brings up the first effect, true the second. No
    // frame runs after the second event, so a caller must step the world before it looks at
    // particles.
    void Blast(ff::Vec3 at) {
        Publish(MatchEvent::BombExploded{at, false, 3.0f, 1.0f});
        w.Frames(1);
        Publish(MatchEvent::BombExploded{at, true, 3.0f, 1.0f});
    }
    ff::GameObject* Newest(VfxBank::Type type) {
        ff::GameObject* found = nullptr;
        // The last match among the roots wins. Copies hidden in the pool and objects already
        // destroyed are passed over, and the result is null when none is showing.
        for (ff::GameObject* o : w.world.roots())
            if (o->name() == VfxBank::DefaultPrefabName(type) && !o->destroyed() && o->activeInHierarchy()) found = o;
        return found;
    }
    // Counts are keyed by object name. Reading them with at() throws for a part that is not there,
    // so a renamed system fails the test and is not taken for an empty one.
    static std::map<std::string, int> Particles(ff::GameObject& fx) {
        std::vector<ff::ParticleSystem*> systems;
        fx.GetComponentsInChildren(systems);
        std::map<std::string, int> out;
        for (ff::ParticleSystem* s : systems) out[s->gameObject().name()] = s->particleCount();
        return out;
    }
};

TEST_F(Impact, ABlastFlashesRingsThrowsDebrisAndGrowsWithWhatItTakes) {
    // an empty board: the smallest blast
    Blast({0.0f, 0.5f, 0.0f});
    ff::GameObject* small = Newest(VfxBank::Type::BomberExplosion);
    ASSERT_NE(small, nullptr);
    w.Frames(1);
    // The speed at strength zero, kept as the base for the comparison with the big blast.
    const float smallSpeed = SystemSettings(*small, "Shockwave").speed;
    EXPECT_EQ(small->transform().localScale(), ff::Vec3(1.0f)) << "the object keeps the bomb's scale";

    // thirteen claimed tiles and eight soldiers round the bomb: the biggest
    w.SetBoard({"NNBNN", "NBRBN", "BRBRB", "NBRBN", "NNBNN", "NNNNN", "NNNNN"});
    // The eight share three cells on the diagonal, three on (1, 1), three on (2, 2) and two on (3,
    // 3), so soldiers are counted one by one and not by cell.
    for (int i = 0; i < 8; ++i) w.SoldierOn(i % 2 ? ColorId::Red : ColorId::Blue, 1 + i % 3, 1 + i % 3);
    const ff::Vec3 at = FlankfallMaster::GetTileLocation(2, 2) + ff::Vec3(0.0f, 0.5f, 0.0f);
    const BlastReach reach = BlastReach::Measure(*w.master, at);
    EXPECT_EQ(reach.tiles, 13);
    EXPECT_EQ(reach.soldiers, 8);
    EXPECT_FLOAT_EQ(reach.Strength(), 1.0f);
    Blast(at);
    ff::GameObject* big = Newest(VfxBank::Type::BomberExplosion);
    ASSERT_NE(big, nullptr);
    // The small blast is still showing, so the second must get a copy of its own; otherwise the
    // comparison would be of one object with itself.
    ASSERT_NE(big, small);
    w.Frames(1);
    EXPECT_EQ(big->transform().localScale(), ff::Vec3(1.0f));
    // Growth goes into the particle settings and not into the object's scale: at full strength the
    // speed is the base times 1 + m_blastGrow, so a grow of 0.5 would make it half as fast again.
    EXPECT_NEAR(SystemSettings(*big, "Shockwave").speed, smallSpeed * (1.0f + bank->m_blastGrow), 1e-3f);
    // With a grow of zero the line above would still pass, so this makes sure that a big blast
    // really looks bigger.
    EXPECT_GT(bank->m_blastGrow, 0.3f);
    const auto first = Particles(*big);
    for (const char* part : {"Flash", "Shockwave", "Debris", "Fire"}) EXPECT_GT(first.at(part), 0) << part;
    ff::GameObject* second = Newest(VfxBank::Type::BomberExplosion2);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(Particles(*second).at("Debris"), 0);

    // the shockwave runs flat along the board
    std::vector<ff::ParticleSystem*> systems;
    big->GetComponentsInChildren(systems);
    for (ff::ParticleSystem* s : systems) {
        if (s->gameObject().name() != "Shockwave") continue;
        const ff::ParticleSettings& p = s->settings();
        // The least and greatest spread are both a right angle, so no particle can leave the plane
        // and the ring stays flat.
        EXPECT_FLOAT_EQ(p.spreadDegrees, 90.0f);
        EXPECT_FLOAT_EQ(p.spreadMinDegrees, 90.0f);
    }
}

// the bomb's effects are copies made at the scene's start: shown for their lifetime, hidden, shown again
TEST_F(Impact, ABlastShowsCopiesKeptSinceTheStartAndTheyPlayAgainNextTime) {
    using Type = VfxBank::Type;
    // Ready counts the copies waiting hidden. The bomb's two effects start with a full stock,
    // while a DeadSoul has none kept for it.
    EXPECT_EQ(bank->Ready(Type::BomberExplosion), VfxBank::POOL_ROOM);
    EXPECT_EQ(bank->Ready(Type::BomberExplosion2), VfxBank::POOL_ROOM);
    EXPECT_EQ(bank->Ready(Type::DeadSoul), 0u);
    Blast({-2.0f, 0.5f, 0.0f});
    ff::GameObject* first = Newest(Type::BomberExplosion);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(bank->Ready(Type::BomberExplosion), VfxBank::POOL_ROOM - 1);
    w.Frames(1);
    EXPECT_GT(Particles(*first).at("Flash"), 0);
    // Long enough for the lifetime to run out; the copy then goes back into the stock, which is
    // full again below.
    w.Seconds(3.1f);
    EXPECT_FALSE(first->activeSelf()) << "hidden when its lifetime is over";
    EXPECT_FALSE(first->destroyed());
    EXPECT_EQ(bank->Ready(Type::BomberExplosion), VfxBank::POOL_ROOM);

    // A different place from the first blast, so a copy that kept its old position would be
    // noticed.
    Blast({2.0f, 0.5f, 4.0f});
    ASSERT_EQ(Newest(Type::BomberExplosion), first) << "the same copy, shown again";
    EXPECT_EQ(first->transform().position(), ff::Vec3(2.0f, 0.5f, 4.0f));
    w.Frames(1);
    const auto again = Particles(*first);
    // A copy shown again must also start its systems again: particles here prove that it isn't
    // just made visible with its burst already spent.
    for (const char* part : {"Flash", "Shockwave", "Debris"}) EXPECT_GT(again.at(part), 0) << part;
}

TEST_F(Impact, ABlastInPlayJoltsTheCameraWhichSettlesBackExactly) {
    Blast({0.0f, 0.5f, 0.0f});
    w.Frames(2);
    EXPECT_TRUE(camera->IsShaking());
    EXPECT_GT(glm::length(camera->ShakeOffset()), 0.01f);
    EXPECT_NE(camera->transform().position(), still);
    // The huge start value means that `last` can only reach zero through a reading in the loop.
    float last = 1e9f, peakLate = 0.0f;
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        // The first 21 frames may still swing widely; from then on the offset has to stay small.
        if (i > 20) peakLate = std::max(peakLate, glm::length(camera->ShakeOffset()));
        last = glm::length(camera->ShakeOffset());
    }
    EXPECT_LT(peakLate, 0.05f) << "it fades";
    EXPECT_EQ(last, 0.0f);
    EXPECT_FALSE(camera->IsShaking());
    // Exact, with no tolerance: a jolt that left even a small remainder would let the camera drift
    // a little with each blast.
    EXPECT_EQ(camera->transform().position(), still);

    // the jolt itself fades to nothing and is zero from its end on
    EXPECT_EQ(GameCamera::ShakeAt(1.0f, 0.4f, 0.4f), ff::Vec3(0.0f));
    EXPECT_EQ(GameCamera::ShakeAt(1.0f, 0.4f, 1.0f), ff::Vec3(0.0f));
    EXPECT_GT(glm::length(GameCamera::ShakeAt(1.0f, 0.4f, 0.02f)), glm::length(GameCamera::ShakeAt(1.0f, 0.4f, 0.3f)));
}

TEST_F(Impact, NoJoltOnceTheResultMoveHasBegunAndTheMoveStartsFromTheStillPose) {
    Blast({0.0f, 0.5f, 0.0f});
    w.Frames(3);
    ASSERT_TRUE(camera->IsShaking());
    // a second camera that never shook, on the same glide
    ff::GameObject& ref = w.world.CreateObject("Reference");
    ref.transform().SetPositionAndRotation(still, camera->transform().rotation());
    GameCamera& reference = ref.AddComponent<GameCamera>();
    reference.m_winnerData = camera->m_winnerData;
    // Both glides begin in the same frame, so the two cameras can be compared step by step.
    reference.StartWinnerCamera();
    camera->StartWinnerCamera();  // mid-jolt
    EXPECT_FALSE(camera->IsShaking());
    // Once the result's move is on, neither a blast's event nor a direct call to Shake may start a
    // jolt.
    Blast({0.0f, 0.5f, 0.0f});
    camera->Shake(1.0f, 1.0f);
    EXPECT_FALSE(camera->IsShaking());
    // the glide goes from the still pose, not from where the jolt had the camera
    for (int i = 0; i < 65; ++i) {
        w.Frames(1);
        ASSERT_EQ(camera->ShakeOffset(), ff::Vec3(0.0f));
        ASSERT_NEAR(glm::distance(camera->transform().position(), reference.transform().position()), 0.0f, 1e-4f) << i;
    }
}

TEST_F(Impact, ACapturedTilePopsAndSettlesExactlyWhereItWas) {
    Tile& tile = w.TileAt(2, 3);
    ff::Transform& face = tile.m_renderers[0]->transform();
    // Copied before the pop starts; the end of the test compares against these values exactly.
    const ff::Vec3 facePos = face.localPosition(), faceScale = face.localScale();
    const ff::Vec3 tilePos = tile.transform().position();
    tile.Reverse(ColorId::Blue, {1.0f, 0.0f, 0.0f}, false);
    // The last value decides: true pops the tile, false, as for a starting tile, does nothing.
    Publish(MatchEvent::TileTurned{tile, ColorId::Blue, true});
    ASSERT_EQ(TilePops::Instance()->Running(), 1u);
    w.Frames(18);  // halfway through the turn
    EXPECT_GT(face.localScale().x, faceScale.x * 1.05f);
    EXPECT_GT(face.position().y - facePos.y * 0.0f, tilePos.y + 0.2f) << "hops up off the board";
    EXPECT_EQ(tile.transform().position(), tilePos) << "the slab's body stays put";
    // Together with the 18 above this is 48 frames, enough for the pop to end and drop out of the
    // running ones.
    w.Frames(30);
    EXPECT_EQ(TilePops::Instance()->Running(), 0u);
    EXPECT_EQ(face.localPosition(), facePos);
    EXPECT_EQ(face.localScale(), faceScale);

    // the starting tiles are laid without a pop
    Publish(MatchEvent::TileTurned{w.TileAt(0, 0), ColorId::Blue, false});
    EXPECT_EQ(TilePops::Instance()->Running(), 0u);
}

TEST_F(Impact, ALandingShowsThePlusOfEveryTileItTurns) {
    // `turned` includes the landing cell itself, so a landing that captures nothing still counts
    // 1.
    struct Case {
        std::vector<std::string> board;
        IVec2 cell;
        int turned;
    };
    // Blue lands on `cell`; rows are z = 0 first
    const Case cases[] = {
        {{"NRRRB", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN"}, {0, 0}, 4},  // a run of three
        {{"NRRRN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN"}, {0, 0}, 1},  // open at the far end
        {{"NRB", "RNNNN", "BNNNN"}, {0, 0}, 3},                                        // two runs of one
        {{"NNRBN"}, {0, 0}, 3},                                                        // a neutral cell turns too
        {{"NNNNN", "NRNNN", "NNBNN"}, {0, 0}, 2},                                      // a diagonal
        {{"BRNRB", "NRRRN", "BNNNB", "NNBNN"}, {2, 0}, 7},                             // six ways at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board[0] + "/" + std::to_string(c.turned));
        // Some of the boards are smaller than the full one, so a blank board goes down first and
        // no tile of the case before is left in the cells they don't name.
        w.SetBoard({"NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN"});
        w.SetBoard(c.board);
        EXPECT_EQ(TurnPopups::TilesTurnedBy(*w.master, c.cell, ColorId::Blue), c.turned);
    }

    // a landing that turns four shows "+4" over it, rising, then it is gone; one that turns two shows none
    TurnPopups& popups = *TurnPopups::Instance();
    // A popup that isn't in use has an empty text, so the slots with text are the ones on show.
    auto shown = [&] {
        std::vector<std::string> out;
        for (size_t i = 0; i < TurnPopups::ROOM; ++i)
            if (!popups.Text(i)->text().empty()) out.push_back(popups.Text(i)->text());
        return out;
    };
    w.SetBoard({"BRRRN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN"});
    Soldier& soldier = w.SoldierOn(ColorId::Blue, 4, 0);
    // Blue lands at the right end of BRRRN: three Red tiles and the landing cell make 4. The popup
    // is there as soon as the event is published, without a frame.
    Publish(MatchEvent::SoldierLanded{soldier, w.TileAt(4, 0)});
    ASSERT_EQ(shown(), std::vector<std::string>{"+4"});
    const ff::TextMesh* text = nullptr;
    for (size_t i = 0; i < TurnPopups::ROOM; ++i)
        if (!popups.Text(i)->text().empty()) text = popups.Text(i);
    // The height is first read a little into the rise, then compared 30 frames later; x must not
    // move in between.
    w.Frames(2);
    const float low = text->transform().position().y;
    w.Frames(30);
    EXPECT_GT(text->transform().position().y, low + 0.5f);
    EXPECT_NEAR(text->transform().position().x, w.TileAt(4, 0).transform().position().x, 1e-4f);
    w.Frames(60);
    EXPECT_TRUE(shown().empty());

    w.SetBoard({"BRNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN"});
    // The count goes by the event's tile: from (2, 0) it is the cell and one Red, 2. Counted from
    // (4, 0), where the soldier was put, the row would give 4 and a popup would show.
    Publish(MatchEvent::SoldierLanded{soldier, w.TileAt(2, 0)});
    EXPECT_TRUE(shown().empty()) << "+2 is below the three that show";
}

TEST_F(Impact, AFrozenTeamWearsIceWhileItsRingCountsTheFreezeDown) {
    Flankfall::RegisterLaunchTemplates(w.world);
    ff::GameObject* o = w.world.Instantiate("Catapult", ff::Vec3(0.0f, 0.0f, 9.6f), ff::AngleAxis(180.0f, {0, 1, 0}));
    ASSERT_NE(o, nullptr);
    Catapult& catapult = *o->GetComponent<Catapult>();
    catapult.m_myColorId = ColorId::Red;
    // Slot 1 is Red's, matching the colour given to the catapult above.
    w.master->m_catapults[1] = &catapult;
    Soldier& red = w.SoldierOn(ColorId::Red, 2, 5);
    Soldier& blue = w.SoldierOn(ColorId::Blue, 2, 1);
    w.Frames(2);
    FreezeLook& look = *FreezeLook::Instance();
    ASSERT_NE(look.IceMaterial(ColorId::Red), nullptr);
    EXPECT_FALSE(look.Frozen(ColorId::Red));
    EXPECT_EQ(look.Ring(ColorId::Red)->positionCount(), 0);
    // The material before the freeze, kept so that the thaw can be checked to bring back the same
    // one and not a lookalike.
    const auto redStill = red.m_skinnedRenderer->sharedMaterial();
    // the catapult's timber; its ready ring beside it is a gauge that keeps its own colours
    std::vector<ff::MeshRenderer*> parts;
    // `true` takes in inactive parts too, so that hidden ones are checked as well.
    catapult.gameObject().GetComponentsInChildren(parts, true);
    std::erase_if(parts, [](const ff::MeshRenderer* p) {
        return p->transform().parent() && p->transform().parent()->gameObject().name() == Flankfall::CatapultReadyRing::RING_PART;
    });
    ASSERT_FALSE(parts.empty());
    std::vector<std::shared_ptr<ff::Material>> partsStill;
    // Kept in the order of `parts`, so index i in both lists means the same piece.
    for (ff::MeshRenderer* p : parts) partsStill.push_back(p->sharedMaterial());

    w.master->SetTeamColorPause(ColorId::Red, true);
    w.Frames(1);
    EXPECT_TRUE(look.Frozen(ColorId::Red));
    EXPECT_FALSE(look.Frozen(ColorId::Blue));
    EXPECT_EQ(red.m_skinnedRenderer->sharedMaterial(), look.IceMaterial(ColorId::Red));
    EXPECT_NE(blue.m_skinnedRenderer->sharedMaterial(), look.IceMaterial(ColorId::Blue)) << "only the frozen team";
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_NE(parts[i]->sharedMaterial(), partsStill[i]);
    const ff::Color ice = look.IceMaterial(ColorId::Red)->color();
    EXPECT_GT(ice.b, redStill->color().b + 0.2f) << "an icy shade";
    // a soldier that joins the frozen team freezes too
    Soldier& late = w.SoldierOn(ColorId::Red, 3, 5);
    w.Frames(1);
    EXPECT_EQ(late.m_skinnedRenderer->sharedMaterial(), look.IceMaterial(ColorId::Red));

    // the ring runs down with the freeze: full at its start, half at 1.5 s, gone at 3 s
    const int full = look.Ring(ColorId::Red)->positionCount();
    EXPECT_GE(full, FreezeLook::RING_POINTS);
    const ff::Vec3 p0 = look.Ring(ColorId::Red)->positions()[0];
    // The height is left out: what counts is that the ring lies at its radius round the catapult's
    // place.
    EXPECT_NEAR(glm::distance(ff::Vec3(p0.x, 0.0f, p0.z), ff::Vec3(0.0f, 0.0f, 9.6f)), look.m_ringRadius, 1e-3f);
    // Two frames have passed since the pause was set, one for the ice and one for the late
    // soldier; taking them off lands the check at 1.5 s, half of the 3 s.
    w.Seconds(1.5f - 2.0f / 60.0f);
    EXPECT_NEAR(look.RingShare(ColorId::Red), 0.5f, 0.02f);
    // Half the ring needs half the points and one more to close its last piece; the tolerance of 2
    // allows for a frame's rounding.
    EXPECT_NEAR(look.Ring(ColorId::Red)->positionCount(), FreezeLook::RING_POINTS / 2 + 1, 2);
    w.Seconds(1.5f);
    EXPECT_LE(look.Ring(ColorId::Red)->positionCount(), 2);

    w.master->SetTeamColorPause(ColorId::Red, false);
    w.Frames(1);
    EXPECT_FALSE(look.Frozen(ColorId::Red));
    EXPECT_EQ(look.Ring(ColorId::Red)->positionCount(), 0);
    EXPECT_EQ(red.m_skinnedRenderer->sharedMaterial(), redStill);
    // The late soldier never showed its own material in a checked frame, yet it must thaw to the
    // same one as the rest of Red.
    EXPECT_EQ(late.m_skinnedRenderer->sharedMaterial(), redStill);
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->sharedMaterial(), partsStill[i]);
}

}  // namespace
