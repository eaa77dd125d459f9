/*
 * Swaps the materials of a paused team for icy copies and back, and draws a countdown arc round
 * its catapult. Start builds both rings; LateUpdate does the rest, team by team: prepare until the
 * copies exist, compare the master's pause with the stored frozen flag, swap on a change, then
 * redraw the ring. The flag makes each change happen once, while the soldiers are gone over again
 * in each frozen frame. Nothing here decides when a freeze ends: the pause does, and the seconds
 * left only shape the ring.
 */
#include "presentation/effects/FreezeLook.h"

#include "framework/SceneData.h"
#include "launch/Catapult.h"
#include "launch/CatapultModel.h"
#include "match/FlankfallMaster.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "units/Soldier.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Flankfall {

namespace {

constexpr ColorId TEAMS[] = {ColorId::Blue, ColorId::Red};

// A lasting null, so that code handing out a reference to a material has something to refer to
// when there is none.
const std::shared_ptr<ff::Material> NO_MATERIAL;

}  // namespace

void FreezeLook::Awake() {
    RegisterInstance(this);
}

void FreezeLook::Start() {
    const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world(), "Scenes/Effects.json").Section("freeze");
    data.ReadOptional("ice", m_ice);
    data.ReadOptional("tint", m_tint, {0, 1});
    data.ReadOptional("ringRadius", m_ringRadius, {0.2, 10});
    data.ReadOptional("ringWidth", m_ringWidth, {0.01, 2});

    auto material = std::make_shared<ff::Material>(ff::Color(1, 1, 1, 1), "FreezeRing");
    material->SetUnlit(true);
    material->SetBlend(ff::Material::Blend::Alpha);
    for (ColorId team : TEAMS) {
        ff::GameObject& o =
            world().CreateObject(team == ColorId::Blue ? "FreezeRingBlue" : "FreezeRingRed", &transform());
        auto& ring = o.AddComponent<ff::LineRenderer>();
        ring.SetSharedMaterial(material);
        ring.SetWidth(m_ringWidth);
        ring.SetTextureMode(ff::LineRenderer::TextureMode::Stretch);
        ring.SetColors(m_ice, ff::Color(1.0f, 1.0f, 1.0f, 1.0f));
        ring.SetPositionCount(RING_POINTS + 1);  // room for the whole ring now, none made later
        ring.SetPositionCount(0);
        m_teams[size_t(Index(team))].ring = &ring;
    }
}

// Alpha is kept. With the default ice and tint, a red of 1.0 becomes 1.0 + (0.42 - 1.0) * 0.72,
// about 0.58.
ff::Color FreezeLook::iced(ff::Color c) const {
    const float t = m_tint;
    return {c.r + (m_ice.r - c.r) * t, c.g + (m_ice.g - c.g) * t, c.b + (m_ice.b - c.b) * t, c.a};
}

namespace {
bool onReadyRing(const ff::GameObject& part) {
    for (const ff::Transform* t = &part.transform(); t; t = t->parent())
        if (t->gameObject().name() == CatapultReadyRing::RING_PART) return true;
    return false;
}
}  // namespace

// the ice copies are made from the match's own materials once its catapult and first soldiers are there,
// which is in the match's first frames: a freeze later only swaps them
void FreezeLook::prepare(ColorId team, Team& t) {
    const FlankfallMaster* master = FlankfallMaster::Instance();
    if (!master) return;
    Catapult* catapult = master->GetCatapult(team);
    // The two halves are filled independently, and a missing one is tried again next frame. The
    // first soldier with a material for this team supplies the one copy all its soldiers share.
    if (!t.soldierIce) {
        for (const ff::Ref<Soldier>& ref : master->GetSoldierList(team)) {
            const Soldier* soldier = ref.get();
            const auto& own = soldier ? soldier->m_colorMaterial[size_t(Index(team))] : NO_MATERIAL;
            if (!own) continue;
            t.soldierIce = own->Clone();
            t.soldierIce->SetColor(iced(own->color()));
            break;
        }
    }
    if (catapult && !t.catapult) {
        t.catapult = catapult;
        std::vector<ff::MeshRenderer*> renderers;
        catapult->gameObject().GetComponentsInChildren(renderers, true);
        t.parts.reserve(renderers.size());
        for (ff::MeshRenderer* r : renderers) {
            const std::shared_ptr<ff::Material>& still = r->sharedMaterial();
            // the ready ring is the catapult's gauge, not its timber: it goes on filling in its own colours
            if (!still || onReadyRing(r->gameObject())) continue;
            // The copy is recoloured, never the original, which thawing puts back as it was.
            std::shared_ptr<ff::Material> frozen = still->Clone();
            frozen->SetColor(iced(still->color()));
            t.parts.push_back({r, still, std::move(frozen)});
        }
    }
    t.prepared = t.soldierIce && t.catapult;
}

void FreezeLook::freezeSoldiers(ColorId team, const Team& t) {
    const FlankfallMaster* master = FlankfallMaster::Instance();
    if (!master || !t.soldierIce) return;
    // each frame of the freeze, so a soldier that joins the team meanwhile freezes too
    for (const ff::Ref<Soldier>& ref : master->GetSoldierList(team)) {
        const Soldier* soldier = ref.get();
        ff::SkinnedMeshRenderer* body = soldier ? soldier->m_skinnedRenderer.get() : nullptr;
        if (!body || !soldier->IsAlive()) continue;
        // Only a body in its normal team material is swapped, so one already iced, or wearing
        // something else, is left as it is.
        if (body->sharedMaterial() == soldier->m_colorMaterial[size_t(Index(team))])
            body->SetSharedMaterial(t.soldierIce);
    }
}

void FreezeLook::thawSoldiers(ColorId team, const Team& t) {
    const FlankfallMaster* master = FlankfallMaster::Instance();
    if (!master || !t.soldierIce) return;
    // a soldier that died or changed sides meanwhile wears what that gave it; only the ice comes off
    for (ColorId list : TEAMS) {
        for (const ff::Ref<Soldier>& ref : master->GetSoldierList(list)) {
            const Soldier* soldier = ref.get();
            ff::SkinnedMeshRenderer* body = soldier ? soldier->m_skinnedRenderer.get() : nullptr;
            // Compares the pointers: each team has its own copy, so thawing Blue leaves a frozen
            // Red in its ice.
            if (!body || body->sharedMaterial() != t.soldierIce) continue;
            body->SetSharedMaterial(soldier->m_colorMaterial[size_t(Index(soldier->GetColorId()))]);
        }
    }
    (void)team;
}

void FreezeLook::drawRing(Team& t, float share) {
    ff::LineRenderer* ring = t.ring.get();
    const Catapult* catapult = t.catapult.get();
    if (!ring) return;
    // Written as a negation so that a NaN share, as from 0 / 0 seconds, also clears the ring.
    if (!catapult || !(share > 0.0f)) {
        ring->SetPositionCount(0);
        return;
    }
    // the ring drains clockwise as seen from above, from the far side of the catapult
    const int points = std::clamp(int(std::ceil(share * RING_POINTS)) + 1, 2, RING_POINTS + 1);
    // Half a ring takes 32 + 1 = 33 points and a whole one 65, the last meeting the first. The
    // floor of 2 keeps a line to draw and the division by points - 1 valid.
    ring->SetPositionCount(points);
    const ff::Vec3 centre = catapult->transform().position() + ff::Vec3(0.0f, 0.12f, 0.0f);
    const float sweep = share * 2.0f * std::numbers::pi_v<float>;
    for (int i = 0; i < points; ++i) {
        // The points divide the current arc evenly, so its end glides instead of jumping from one
        // of the 64 steps to the next.
        const float a = sweep * float(i) / float(points - 1);
        ring->SetPosition(i, centre + ff::Vec3(std::sin(a), 0.0f, std::cos(a)) * m_ringRadius);
    }
}

void FreezeLook::LateUpdate() {
    const FlankfallMaster* master = FlankfallMaster::Instance();
    const float dt = time().deltaTime();
    for (ColorId team : TEAMS) {
        Team& t = m_teams[size_t(Index(team))];
        if (!t.prepared) prepare(team, t);
        const bool paused = master && master->IsTeamPaused(team);
        if (paused && !t.frozen) {
            t.frozen = true;
            // The full time is loaded here and this frame's dt comes off below, so the first ring
            // drawn is already a frame short.
            t.left = m_seconds;
            for (Part& p : t.parts)
                if (ff::MeshRenderer* r = p.renderer.get()) r->SetSharedMaterial(p.frozen);
        } else if (!paused && t.frozen) {
            t.frozen = false;
            t.left = 0.0f;
            for (Part& p : t.parts)
                if (ff::MeshRenderer* r = p.renderer.get(); r && r->sharedMaterial() == p.frozen)
                    r->SetSharedMaterial(p.still);
            thawSoldiers(team, t);
        }
        if (t.frozen) {
            // Stops at 0 if the pause outlasts the count: the ring is gone then, but the ice stays
            // until the pause ends.
            t.left = std::max(0.0f, t.left - dt);
            freezeSoldiers(team, t);
        }
        drawRing(t, t.frozen ? t.left / m_seconds : 0.0f);
    }
}

bool FreezeLook::Frozen(ColorId team) const {
    // An index outside the two teams gives the resting answer instead of reading past the array;
    // the getters below do the same.
    const int i = Index(team);
    return i >= 0 && i < 2 && m_teams[size_t(i)].frozen;
}

float FreezeLook::TimeLeft(ColorId team) const {
    const int i = Index(team);
    return i >= 0 && i < 2 ? m_teams[size_t(i)].left : 0.0f;
}

float FreezeLook::RingShare(ColorId team) const {
    return m_seconds > 0.0f ? TimeLeft(team) / m_seconds : 0.0f;
}

const std::shared_ptr<ff::Material>& FreezeLook::IceMaterial(ColorId team) const {
    const int i = Index(team);
    return i >= 0 && i < 2 ? m_teams[size_t(i)].soldierIce : NO_MATERIAL;
}

const ff::LineRenderer* FreezeLook::Ring(ColorId team) const {
    const int i = Index(team);
    return i >= 0 && i < 2 ? m_teams[size_t(i)].ring.get() : nullptr;
}

}  // namespace Flankfall
