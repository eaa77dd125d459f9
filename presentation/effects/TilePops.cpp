/*
 * Moves and scales a tile's two faces through a short hop and puts them back. Pop takes a slot and
 * records each face's resting place and size; LateUpdate then works out each pose from that record
 * and the elapsed time, never from the last pose, so no error builds up. settle writes the record
 * back, at the end and before a restart. A slot is in use while its running flag is set.
 */
#include "presentation/effects/TilePops.h"

#include "framework/SceneData.h"
#include "match/Tile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Flankfall {

void TilePops::Awake() {
    RegisterInstance(this);
}

void TilePops::Start() {
    const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world(), "Scenes/Effects.json").Section("tilePop");
    data.ReadOptional("time", m_time, {0.05, 3});
    data.ReadOptional("lift", m_lift, {0, 3});
    data.ReadOptional("grow", m_grow, {0, 1});
}

ff::Vec2 TilePops::Shape(float elapsed) const {
    if (!(elapsed >= 0.0f) || !(elapsed < m_time)) return {0.0f, 1.0f};
    const float p = elapsed / m_time;
    // one smooth hop; the swell leads a little and is gone before the faces land
    const float hop = std::sin(std::numbers::pi_v<float> * p);
    const float swell = std::sin(std::numbers::pi_v<float> * std::min(1.0f, p * 1.25f));
    // With the defaults, halfway through gives a lift of 0.45 and a scale of 1 + 0.14 * sin(0.625
    // pi), about 1.13; the swell is over at p = 0.8.
    return {m_lift * hop, 1.0f + m_grow * swell};
}

void TilePops::Pop(Tile& tile) {
    Slot* slot = nullptr;
    for (Slot& s : m_slots) {
        if (s.running && s.tile.get() == &tile) {
            slot = &s;  // a tile turned again mid-pop starts over from where it rests
            // Must come before the record is taken below, or the pose in mid-hop would be stored
            // as the resting one.
            settle(s);
            break;
        }
    }
    if (!slot) {
        for (Slot& s : m_slots) {
            if (!s.running) {
                slot = &s;
                break;
            }
        }
    }
    if (!slot) return;  // more pops than the board has tiles: the rest simply turn
    slot->tile = &tile;
    for (size_t i = 0; i < slot->faces.size(); ++i) {
        ff::MeshRenderer* face = tile.m_renderers[i].get();
        Face& f = slot->faces[i];
        f.face = face;
        if (!face) continue;
        f.position = face->transform().localPosition();
        f.scale = face->transform().localScale();
    }
    slot->elapsed = 0.0f;
    slot->running = true;
}

size_t TilePops::Running() const {
    return size_t(std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.running; }));
}

void TilePops::settle(Slot& slot) {
    for (Face& f : slot.faces) {
        if (ff::MeshRenderer* face = f.face.get()) {
            face->transform().SetLocalPosition(f.position);
            face->transform().SetLocalScale(f.scale);
        }
    }
}

// late, after the tile's turn has set this frame's rotation: the hop is straight up whichever way it faces
void TilePops::LateUpdate() {
    const float dt = time().deltaTime();
    for (Slot& s : m_slots) {
        if (!s.running) continue;
        const Tile* tile = s.tile.get();
        if (!tile) {
            s.running = false;
            continue;
        }
        s.elapsed += dt;
        if (s.elapsed >= m_time) {
            settle(s);
            s.running = false;
            continue;
        }
        const ff::Vec2 shape = Shape(s.elapsed);
        // The faces move in the tile's own space, so world up is turned back into it: on a tile
        // rolled half over, a lift of 0.45 becomes -0.45 along its y.
        const ff::Vec3 lift = glm::inverse(tile->transform().rotation()) * ff::Vec3(0.0f, shape.x, 0.0f);
        for (Face& f : s.faces) {
            if (ff::MeshRenderer* face = f.face.get()) {
                // The offset is scaled along with the face, so the two grow about the tile's
                // centre.
                face->transform().SetLocalPosition(f.position * shape.y + lift);
                face->transform().SetLocalScale(f.scale * shape.y);
            }
        }
    }
}

}  // namespace Flankfall
