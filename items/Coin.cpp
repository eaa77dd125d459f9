#include "items/Coin.h"

#include "items/TileRise.h"
#include "match/FlankfallMaster.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "units/Soldier.h"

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
    TileRise rise(startPos, endPos, RISE_TIME);
    do {
        rise.Step(transform(), time().deltaTime());
        co_await ff::NextFrame{};
    } while (rise.Rising());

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
        // Subtracting keeps the remainder, so 0.26 s leaves 0.01 s towards the next offer. A long
        // frame still makes one offer and leaves its surplus for later frames.
        m_time -= TEMPTATION_CYCLE;
        offerToEnemies();
    }
}

void Coin::offerToEnemies() {
    FlankfallMaster* master = FlankfallMaster::Instance();
    if (!master) return;
    // a lured soldier may change the list (a side change): walk a copy, kept between coins (a coin
    // dropped from inside a lure takes a fresh one)
    static std::vector<ff::Ref<Soldier>> s_kept;
    std::vector<ff::Ref<Soldier>> soldiers = std::move(s_kept);
    const std::vector<ff::Ref<Soldier>>& listed = master->GetSoldierList(Opponent(m_colorId));
    if (soldiers.capacity() < listed.size()) soldiers.reserve(std::max<size_t>(2 * listed.size(), 64));  // grows rarely
    soldiers.assign(listed.begin(), listed.end());
    for (const ff::Ref<Soldier>& ref : soldiers) {
        Soldier* soldier = ref.get();
        if (soldier && soldier->IsAlive()) soldier->TemptationByCoin(this);
    }
    soldiers.clear();
    s_kept = std::move(soldiers);
}

void Coin::OnCollisionEnter(const ff::Collision& collision) {
    ff::GameObject& other = collision.gameObject();
    if (other.layer() != CommonDefines::OBJ_LAYER_SOLDIER) return;
    if (Soldier* soldier = other.GetComponent<Soldier>()) Convert(*soldier);
}

bool Coin::Convert(Soldier& soldier) {
    if (m_isUsed || !soldier.IsAlive() || soldier.GetColorId() == m_colorId) return false;
    // the master unfreezes only the soldiers still on its list, so one that leaves a frozen team would stay
    // frozen for good: let it go before it changes sides (its new team's pause, if any, does not take it)
    const FlankfallMaster* master = FlankfallMaster::Instance();
    if (master && master->IsTeamPaused(soldier.GetColorId())) soldier.SetGamePause(false);
    soldier.ChangeSides(m_colorId);
    m_isUsed = true;
    world().Destroy(&gameObject());
    return true;
}

}  // namespace Flankfall
