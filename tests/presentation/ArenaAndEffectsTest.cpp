// The effects bank and the arena pieces on a real physics world: effects placed and kept or removed as asked,
// following a parent; every effect type has a real burst; the water splashes where a body falls in; the
// ground sizes its strips and camps to the board; the island's dressing is only looks.
#include "presentation/stage/Ground.h"
#include "presentation/stage/StageTemplates.h"
#include "presentation/effects/VfxBank.h"
#include "presentation/stage/WaterPlane.h"

#include "framework/TeamPalette.h"
#include "match/BattleDefines.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/RandomStreams.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace Flankfall;
using Type = VfxBank::Type;

// Base for these tests: a world with physics, scene resources, registered templates and one
// effects bank. physics takes world in its initialiser, so world has to stay declared before it.
// bank is only a pointer to a component of an object that the world made.
struct Stage : ::testing::Test {
    ff::World world;
    ff::PhysicsWorld physics{world};
    ff::Resources resources;  // the effects are scene data
    VfxBank* bank = nullptr;

    // The order matters. Resources are provided before anything is made from scene data, and the
    // templates are registered before Instantiate asks for one by name.
    void SetUp() override {
        // With a fixed step a count of frames stands for a time. The tests below rely on 60 frames
        // being one second.
        world.time().SetFixedStep(true);
        world.Provide<ff::Resources>(&resources);
        RegisterVfxTemplates(world);
        RegisterStageTemplates(world);
        bank = world.Instantiate(VfxBank::TEMPLATE_NAME)->GetComponent<VfxBank>();
        // Each test builds a new world and bank, so an instance pointer left over from an earlier
        // test would fail here.
        ASSERT_EQ(VfxBank::Instance(), bank);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
    // Finds live effects by their default prefab name. Only root objects are walked, so an effect
    // made under a parent is not found.
    std::vector<ff::GameObject*> Effects(Type type) {
        std::vector<ff::GameObject*> out;
        for (ff::GameObject* o : world.roots()) {
            // A destroyed object can stay in the world until the end of the frame, so marked ones
            // are skipped.
            if (o->name() == VfxBank::DefaultPrefabName(type) && !o->destroyed()) out.push_back(o);
        }
        return out;
    }
};

TEST_F(Stage, EveryTypeBurstsWhereItIsMade) {
    for (int i = 0; i < int(Type::COUNT); ++i) {
        SCOPED_TRACE(VfxBank::TypeName(Type(i)));
        // The half-second lifetime outlasts the single frame run per type. Effects of earlier
        // types may still be alive, which does no harm because only the systems under this fx are
        // counted.
        ff::GameObject* fx = bank->Create(Type(i), {1.0f, 2.0f, 3.0f}, ff::Quat(1, 0, 0, 0), nullptr, 0.5f);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->transform().position(), ff::Vec3(1.0f, 2.0f, 3.0f));
        Frames(1);
        std::vector<ff::ParticleSystem*> systems;
        // An effect may be built from several particle systems. Their counts are summed, so a
        // burst from one of them is enough.
        fx->GetComponentsInChildren(systems);
        int particles = 0;
        for (ff::ParticleSystem* s : systems) particles += s->particleCount();
        EXPECT_GT(particles, 0) << "a burst on its first frame";
    }
    // COUNT is one past the last real type, and Create must answer it with null instead of an
    // effect.
    EXPECT_EQ(bank->Create(Type::COUNT, {}, ff::Quat(1, 0, 0, 0), nullptr, 0.0f), nullptr);
}

// the effects are the shipped scene data: read without a word, a team's entry made in that team's colour
TEST_F(Stage, TheShippedEffectsReadCleanlyAndATeamEffectTakesItsTeamsColour) {
    ff::ScopedLogCapture log;
    // Makes an effect and returns the start colour of its first particle system. Without a system
    // it returns all zeros, which fails the strict comparisons below (0 > 0), so an empty effect
    // cannot pass as a coloured one.
    auto startColour = [&](Type type) {
        ff::GameObject* fx = bank->Create(type, {}, ff::Quat(1, 0, 0, 0), nullptr, 0.0f);
        std::vector<ff::ParticleSystem*> systems;
        fx->GetComponentsInChildren(systems);
        return systems.empty() ? ff::Color(0, 0, 0, 0) : systems.front()->settings().startColor;
    };
    const BaseSystem::TeamPalette& palette = BaseSystem::TeamPalette::Of(world);
    // Only the first pair spells out its type. The list takes its element type from it, and the
    // braces after it convert to that.
    for (auto [blue, red] : {std::pair{Type::FlipTileBlue, Type::FlipTileRed},
                             {Type::GuardTileBlue, Type::GuardTileRed},
                             {Type::BuffBlue, Type::BuffRed}}) {
        SCOPED_TRACE(VfxBank::TypeName(blue));
        const ff::Color b = startColour(blue), r = startColour(red);
        EXPECT_GT(b.b, b.r) << "Blue's shade is blue";
        EXPECT_GT(r.r, r.b) << "Red's shade is red";
        EXPECT_GE(b.b, palette.blue.b) << "a shade lighter than the team colour, or the colour itself";
    }
    // The colours are ignored here. The calls create every type, including those without a team,
    // while the log is being captured.
    for (int i = 0; i < int(Type::COUNT); ++i) startColour(Type(i));
    EXPECT_FALSE(log.Contains(ff::LogLevel::Warning, "")) << "the shipped effects and palette warn about nothing";
}

TEST_F(Stage, LifetimesAndParents) {
    ff::GameObject* kept = bank->Create(Type::DeadSoul, {0, 0, 0}, ff::Quat(1, 0, 0, 0), nullptr, 0.0f);
    ff::GameObject* timed = bank->Create(Type::Heart, {0, 0, 0}, ff::Quat(1, 0, 0, 0), nullptr, 1.0f);
    ff::GameObject& soldier = world.CreateObject("Soldier");
    soldier.transform().SetPosition({4.0f, 0.0f, -2.0f});
    // With a parent, the position given is local to it: (0, 0.15, 0) under a soldier at (4, 0, -2)
    // comes out at (4, 0.15, -2) in the world.
    ff::GameObject* guard = bank->Create(Type::GuardTileBlue, {0.0f, 0.15f, 0.0f}, ff::Quat(1, 0, 0, 0), &soldier.transform(), 0.0f);
    // The raw pointers must not be used once their objects are removed. A Ref turns false instead,
    // so the later checks go through these.
    ff::Ref<ff::GameObject> keptRef = kept, timedRef = timed, guardRef = guard;
    EXPECT_EQ(guard->transform().localPosition(), ff::Vec3(0.0f, 0.15f, 0.0f));
    EXPECT_EQ(guard->transform().position(), ff::Vec3(4.0f, 0.15f, -2.0f));
    // One frame short of the one-second lifetime; the two frames after it bring the total to 61,
    // one past it.
    Frames(59);
    EXPECT_TRUE(timedRef) << "still there before its second";
    Frames(2);
    EXPECT_FALSE(timedRef) << "gone after its lifetime";
    // No frame runs between this move and the check, so the child's world position has to follow
    // its parent at once.
    soldier.transform().SetPosition({-1.0f, 0.0f, 5.0f});
    EXPECT_EQ(guard->transform().position(), ff::Vec3(-1.0f, 0.15f, 5.0f)) << "moves with its parent";
    Frames(300);
    EXPECT_TRUE(keptRef) << "lifetime 0 and no parent: it stays";
    EXPECT_TRUE(guardRef);
    world.Destroy(&soldier);
    Frames(1);
    EXPECT_FALSE(guardRef) << "goes with its parent";

    // a parent already on its way out: the effect still plays, where the parent stood
    ff::GameObject& dying = world.CreateObject("Dying");
    dying.transform().SetPosition({3.0f, 1.0f, 3.0f});
    world.Destroy(&dying);
    // Destroy has only marked the parent, so its position can still be read: height 1.0 plus the
    // offset 0.3 gives 1.3.
    ff::Ref<ff::GameObject> heart = bank->Create(Type::Heart, {0.0f, 0.3f, 0.0f}, ff::Quat(1, 0, 0, 0), &dying.transform(), 1.0f);
    ASSERT_TRUE(heart);
    EXPECT_EQ(heart->transform().position(), ff::Vec3(3.0f, 1.3f, 3.0f));
    // The parent is removed within these frames. Had the effect been attached to it, it would have
    // gone too; its own one-second lifetime is far from over.
    Frames(2);
    EXPECT_TRUE(heart);
}

TEST_F(Stage, AOneShotFlipEffectRemovesItselfWhenItsParticlesAreGone) {
    // The lifetime is 0, so no timer removes this effect. It has to go by itself within the 130
    // frames run below.
    ff::Ref<ff::GameObject> flip = bank->Create(Type::FlipTileRed, {0, 0.3f, 0}, ff::Quat(1, 0, 0, 0), nullptr, 0.0f);
    flip->transform().SetLocalScale(ff::Vec3(2.0f));
    Frames(10);
    EXPECT_TRUE(flip);
    Frames(120);
    EXPECT_FALSE(flip);
}

TEST_F(Stage, TheArenaSizesItsGroundAndSplashesWhereABodyFallsIn) {
    ff::GameObject* arena = world.Instantiate("Arena");
    ASSERT_NE(arena, nullptr);
    Frames(1);
    Ground* ground = arena->GetComponentInChildren<Ground>();
    ASSERT_NE(ground, nullptr);
    // The two strips mirror each other, 0.15 outside half of the camps' x scale of 10.
    EXPECT_NEAR(ground->m_edgeTr[0]->localPosition().x, -5.15f, 1e-5f);
    EXPECT_NEAR(ground->m_edgeTr[1]->localPosition().x, 5.15f, 1e-5f);
    for (ff::Transform* camp : ground->m_campTr) EXPECT_EQ(camp->localScale().x, 10.0f);
    EXPECT_FALSE(ground->m_gameFieldDebugRenderer->enabled());
    EXPECT_EQ(ground->m_gameFieldDebugRenderer->transform().localScale(), ff::Vec3(10.6f, 1.0f, 14.0f));

    WaterPlane* water = arena->GetComponentInChildren<WaterPlane>();
    ASSERT_NE(water, nullptr);
    const float waterY = water->transform().position().y;
    ff::GameObject& body = world.CreateObject("Falling");
    body.SetLayer(ProjectName::CommonDefines::OBJ_LAYER_SOLDIER);
    body.transform().SetPosition({12.0f, -0.2f, 4.0f});  // off the island, just above the sea
    body.AddComponent<ff::SphereCollider>().SetRadius(0.3f);
    body.AddComponent<ff::Rigidbody>();
    // Stops on the first frame that shows a splash, so its position is read while it is new. The
    // limit of 120 frames turns a missing splash into a failed size check instead of an endless
    // loop.
    for (int i = 0; i < 120 && Effects(Type::WaterSplash).empty(); ++i) Frames(1);
    const auto splashes = Effects(Type::WaterSplash);
    ASSERT_EQ(splashes.size(), 1u);
    const ff::Vec3 at = splashes[0]->transform().position();
    EXPECT_NEAR(at.x, 12.0f, 0.05f);
    EXPECT_NEAR(at.z, 4.0f, 0.05f);
    EXPECT_EQ(at.y, waterY) << "on the surface, whatever the body's height";
    ff::Ref<ff::GameObject> splash = splashes[0];
    Frames(61);
    EXPECT_FALSE(splash) << "a splash lasts a second";

    // what starts inside the volume (a tile's release under the island, carried up or left to fall) does not
    for (const bool carried : {true, false}) {
        ff::GameObject& inside = world.CreateObject("Released");
        inside.SetLayer(ProjectName::CommonDefines::OBJ_LAYER_SOLDIER);
        inside.transform().SetPosition({-12.0f, -2.0f, 4.0f});
        inside.AddComponent<ff::SphereCollider>().SetRadius(0.3f);
        // The kinematic body stays where it was put, while the other falls under gravity. Neither
        // may count as falling in.
        inside.AddComponent<ff::Rigidbody>().SetKinematic(carried);
        Frames(20);
        // This can demand an empty list because the first splash was seen to be gone above.
        EXPECT_TRUE(Effects(Type::WaterSplash).empty()) << (carried ? "carried" : "dropped") << " from inside";
        world.Destroy(&inside);
        Frames(1);
    }

    const ff::Vec2 before = water->textureOffset();
    Frames(30);
    EXPECT_NE(water->textureOffset(), before) << "the surface drifts";
}

}  // namespace

namespace {

// The island's dressing is only looks: nothing in play may bump into it, and building it must not move the
// seeded random stream a match plays from.
TEST_F(Stage, TheIslandDressingHasNoCollidersAndTakesNothingFromTheRandomStream) {
    // Seeded before the arena is built, so that a draw made during building would shift the
    // stream.
    world.randomStreams().Seed(7);
    ff::GameObject* arena = world.Instantiate("Arena");
    ASSERT_NE(arena, nullptr);
    ff::GameObject* props = nullptr;
    for (ff::Transform* child : arena->transform().children())
        if (child->gameObject().name() == "Props") props = &child->gameObject();
    ASSERT_NE(props, nullptr);
    std::vector<ff::MeshRenderer*> renderers;
    props->GetComponentsInChildren(renderers, true);
    // Shows that the dressing really was built; without it, the search for colliders could come
    // back empty for want of any objects.
    EXPECT_FALSE(renderers.empty());
    std::vector<ff::Collider*> colliders;
    props->GetComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty());

    // A second set of streams with the same seed, from which nothing has been drawn.
    ff::RandomStreams untouched(7);
    for (size_t i = 0; i < size_t(ff::Stream::COUNT); ++i) {
        const ff::Stream stream = ff::Stream(i);
        // Compares the first value of each stream. If building had drawn once from one of them,
        // the world would give its second value here against the untouched first.
        EXPECT_EQ(world.random(stream).Value(), untouched[stream].Value()) << ff::StreamName(stream);
    }
}

}  // namespace
