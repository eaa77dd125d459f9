#include "items/Coin.h"

#include "items/ItemLinks.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Flankfall {

using ProjectName::CommonDefines;

void Coin::Start() {
    StartRoutine(CoUpdate_BornFromTile());
}

ff::Routine Coin::CoUpdate_BornFromTile() {
    ff::Ref<ff::Rigidbody> rb = gameObject().GetComponent<ff::Rigidbody>();
    if (rb) rb->SetKinematic(true);

    ff::Random& random = world().random(ff::Stream::Coins);
    const float r = random.Range(POP_SPEED_MIN, POP_SPEED_MAX);
    const float a = random.Range(0.0f, 360.0f);
    const ff::Vec3 speed = ff::AngleAxis(a, {0, 1, 0}) * ff::Vec3(r, 0.0f, 0.0f);

    const ff::Vec3 startPos = transform().position();
    ff::Vec3 endPos = startPos + speed * RISE_TIME;
    endPos.y = RISE_HEIGHT;
    float time = 0.0f;
    do {
        time += this->time().deltaTime();
        const float f = std::sin(std::clamp(time / RISE_TIME, 0.0f, 1.0f) * std::numbers::pi_v<float> * 0.5f);
        transform().SetPosition(startPos + (endPos - startPos) * f);
        co_await ff::NextFrame{};
    } while (time < RISE_TIME);

    if (rb) {
        rb->SetKinematic(false);
        rb->SetVelocity(speed);
    }
    m_isTemptation = true;
    while (transform().position().y > REMOVE_HEIGHT) co_await ff::NextFrame{};
    world().Destroy(&gameObject());
}

void Coin::Update() {
    const float dt = time().deltaTime();
    transform().SetRotation(transform().rotation() * ff::AngleAxis(dt * ROTATION_SPEED, {0, 1, 0}));
    // a coin that has slipped below the board surface is out of reach: it no longer lures
    if (!m_isTemptation || transform().position().y <= 0.0f) return;
    m_time += dt;
    if (m_time >= TEMPTATION_CYCLE) {
        m_time -= TEMPTATION_CYCLE;
        offerToEnemies();
    }
}

void Coin::offerToEnemies() {
    ItemLinks::TemptEnemies(*this, Opponent(m_colorId));
}

void Coin::OnCollisionEnter(const ff::Collision& collision) {
    ff::GameObject& other = collision.gameObject();
    if (other.layer() != CommonDefines::OBJ_LAYER_SOLDIER) return;
    if (Soldier* soldier = ItemLinks::SoldierOn(other)) Convert(*soldier);
}

bool Coin::Convert(Soldier& soldier) {
    if (m_isUsed || !ItemLinks::ConvertSoldier(soldier, m_colorId)) return false;
    m_isUsed = true;
    world().Destroy(&gameObject());
    return true;
}

}  // namespace Flankfall
