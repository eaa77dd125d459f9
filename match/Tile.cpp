#include "match/Tile.h"

#include "framework/DebugLog.h"
#include "match/FlankfallMaster.h"
#include "match/MatchEvents.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "units/Soldier.h"

#include <algorithm>

namespace Flankfall {

namespace {

constexpr ff::Vec3 WORLD_UP{0.0f, 1.0f, 0.0f};

// Spherical interpolation along the shorter arc, except that an exact half turn (whose two ends are 90
// degrees apart as quaternions, so rounding may put them either side) keeps the direction it was aimed in.
ff::Quat slerpTurn(ff::Quat from, ff::Quat to, float t) {
    // glm::mix does not choose the shorter arc itself, so the sign is flipped here. A half turn
    // has a dot of about 0, and the margin of -0.01 keeps rounding from flipping it. A tile
    // stopped 90 degrees into a turn and turned again about the same axis would have 270 to go; it
    // swings back 90 instead.
    if (glm::dot(from, to) < -0.01f) to = -to;
    return glm::normalize(glm::mix(from, to, t));
}

}  // namespace

void Tile::SetLocation(int _x, int _z) { m_location = IVec2{_x, _z}; }

void Tile::Start() {
    m_collidedSoldierBook.reserve(16);  // so a crowd's contacts allocate nothing while it lasts
    m_boxColl = gameObject().GetComponent<ff::BoxCollider>();
    paintFace(0, ColorId::Neutral);
    paintFace(1, ColorId::Neutral);
    m_futureRot = transform().rotation();
}

void Tile::paintFace(int side, ColorId colorId) {
    ff::MeshRenderer* face = m_renderers[size_t(side)].get();
    const auto& material = m_colorMaterials[size_t(Index(colorId))];
    if (face && material) face->SetSharedMaterial(material);
    m_faceColors[size_t(side)] = colorId;
}

// Stopping the routines also drops the last turn's push and any popup still waiting. During the
// result no new turn starts, so a tile caught in mid-turn stays as it is.
void Tile::Reverse(ColorId newColorId, ff::Vec3 axis, bool isReaction) {
    StopAllRoutines();
    m_isReversing = false;
    const FlankfallMaster* master = FlankfallMaster::Instance();
    if (master && master->GetPlayingMode() == FlankfallMaster::PlayingMode::Result) return;
    StartRoutine(CoReverse(newColorId, axis, isReaction));
}

ff::Routine Tile::CoReverse(ColorId newColorId, ff::Vec3 axis, bool isReaction) {
    m_isReversing = true;
    m_activeSideId = m_activeSideId == 0 ? 1 : 0;
    paintFace(m_activeSideId, newColorId);
    m_colorId = newColorId;
    if (isReaction) StartRoutine(CoPopupNewSoldier(newColorId, POPUP_DELAY, axis));
    StartRoutine(CoPushSoldiers(PUSH_LIMIT_TIME, glm::cross(WORLD_UP, axis)));
    {
        // the starting tiles turn before play begins
        const FlankfallMaster* master = FlankfallMaster::Instance();
        Publish(MatchEvent::TileTurned{*this, newColorId, master && master->IsGamePlaying()});
    }

    // built on the aimed rotation, so a turn that cuts into another still ends flat
    const ff::Quat start = transform().rotation();
    const ff::Quat end = glm::normalize(ff::AngleAxis(180.0f, axis) * m_futureRot);
    m_futureRot = end;
    float elapsed = 0.0f;
    for (;;) {
        if (elapsed < REVERSE_TIME) {
            elapsed += time().deltaTime();
            transform().SetRotation(slerpTurn(start, end, std::min(elapsed / REVERSE_TIME, 1.0f)));
            co_await ff::NextFrame{};
        } else {
            // a tile blasted back to neutral keeps no team colour on its hidden face: at the seams between
            // tiles that face's rim would show as a thin red or blue line round a neutral tile
            if (newColorId == ColorId::Neutral) paintFace(m_activeSideId == 0 ? 1 : 0, ColorId::Neutral);
            if (FlankfallMaster* master = FlankfallMaster::Instance()) master->UpdateTileScore();
            m_isReversing = false;
            co_await ff::NextFrame{};
            co_return;
        }
    }
}

ff::Routine Tile::CoPushSoldiers(float limitTime, ff::Vec3 forceDir) {
    co_await ff::Seconds{0.1f};
    // Counts the wait above, so limitTime is measured from the start of the turn.
    float elapsed = 0.1f;
    const float baseHeight = transform().position().y;
    while (elapsed < limitTime) {
        elapsed += time().deltaTime();
        // The active side has already been switched, so this is the outward normal of the side
        // going under: up at first, then swinging round with the slab.
        const ff::Vec3 sideNormal = m_activeSideId != 0 ? transform().up() : -transform().up();
        // While the slab is nearly flat the shove is 1.6 sideways to 1 up, about 32 degrees above
        // level.
        const ff::Vec3 direction = glm::normalize(forceDir * 1.6f + sideNormal);
        for (const Touching& t : m_collidedSoldierBook) {
            // The body may have gone since its last contact; its entry is then passed over.
            ff::Rigidbody* body = t.body.get();
            if (!body) continue;
            if (!shovable(*body, t.point, baseHeight)) continue;
            body->AddForce(direction * 2.0f, ff::ForceMode::Impulse);
        }
        co_await ff::NextFrame{};
    }
}

ff::Routine Tile::CoPopupNewSoldier(ColorId colorId, float delayTime, ff::Vec3 rightAxis) {
    co_await ff::Seconds{delayTime};
    FlankfallMaster* master = FlankfallMaster::Instance();
    if (!master || !m_location) co_return;
    if (master->GetTileColor(*m_location) != colorId) co_return;  // taken back meanwhile

    const ff::Quat facing = ff::LookRotation(glm::cross(glm::normalize(rightAxis), WORLD_UP));
    const ff::Vec3 position = transform().position() + WORLD_UP * -2.0f;
    ff::Random& random = world().random(ff::Stream::Tiles);
    if (random.Range(0, 100) <= 93) {
        ++m_releaseCounts[size_t(Treasure::None)];
        master->PopupNewSoldierFromTile(colorId, position, facing);
        co_return;
    }

    // Blue's table has the stop clock; Red's has only the bomb and the coins
    const std::vector<Treasure> table = colorId == ColorId::Blue
                                            ? std::vector<Treasure>{Treasure::Bomb, Treasure::StopTimer, Treasure::Coin}
                                            : std::vector<Treasure>{Treasure::Bomb, Treasure::Coin};
    const Treasure item = table[size_t(random.Range(0, 100)) % table.size()];
    ++m_releaseCounts[size_t(item)];
    switch (item) {
        case Treasure::Bomb:
        case Treasure::StopTimer:
            master->PopupItemFromTile(item, position, colorId);
            break;
        case Treasure::Coin: {
            const int n = random.Range(2, 4);
            for (int i = 0; i < n; ++i) {
                master->PopupItemFromTile(item, position, colorId);
                co_await ff::Seconds{0.1f};
            }
            break;
        }
        case Treasure::None: break;
    }
    Publish(MatchEvent::ItemAppeared{*this, item});
}

bool Tile::shovable(const ff::Rigidbody& body, ff::Vec3 contactPoint, float baseHeight) {
    const Soldier* soldier = body.gameObject().GetComponent<Soldier>();
    if (!soldier) return true;  // loose bodies on the soldier layer roll off too
    // the dead lie where they fell, and a contact at or under the slab's middle is a soldier beside it
    return soldier->GetLife() > 0.0f && contactPoint.y > baseHeight;
}

// Keeps one entry per soldier body: the first contact adds it and later ones refresh the point.
// Without contact points the body's own position stands in.
void Tile::record(const ff::Collision& collision) {
    if (!collision.rigidbody || collision.gameObject().layer() != ProjectName::CommonDefines::OBJ_LAYER_SOLDIER) return;
    const ff::Vec3 point = collision.contacts.empty() ? collision.rigidbody->position() : collision.contacts[0].point;
    for (Touching& t : m_collidedSoldierBook) {
        if (t.key == collision.rigidbody) {
            t.body = collision.rigidbody;
            t.point = point;
            return;
        }
    }
    m_collidedSoldierBook.push_back({collision.rigidbody, collision.rigidbody, point});
}

void Tile::OnCollisionEnter(const ff::Collision& collision) { record(collision); }

void Tile::OnCollisionStay(const ff::Collision& collision) { record(collision); }

void Tile::OnCollisionExit(const ff::Collision& collision) {
    if (!collision.rigidbody) return;
    // The layer is not tested here, so a body that changed layer after it was recorded is still
    // removed.
    std::erase_if(m_collidedSoldierBook, [&](const Touching& t) { return t.key == collision.rigidbody; });
}

}  // namespace Flankfall
