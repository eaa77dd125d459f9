// The soldier's clips are key poses of the eleven bones (Euler angles in degrees, local to the parent bone)
// plus a lift of the hips. Angle signs, in the soldier's frame (+x right, +y up, +z forward): an arm or a
// leg swings forward with negative x; a knee bends with positive x, an elbow with negative x; the spine
// and the head lean forward with positive x; a left arm goes out with negative z, a right arm with
// positive z; positive y turns to the right.

#include "units/SoldierClips.h"

#include "match/Ids.h"
#include "platform/animation/AnimatorController.h"
#include "platform/math/Rotation.h"
#include "units/SoldierModel.h"
#include "units/SoldierParts.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace Flankfall {

namespace {

namespace P = SoldierParts;

// The values index Pose::euler, P::BONE_PATHS and P::BONE_SHAPES alike, so the order here must
// match those tables. BONE_COUNT stays last because it sizes the array and ends the key loop.
enum Bone { HIPS, SPINE, HEAD, UARM_L, LARM_L, UARM_R, LARM_R, ULEG_L, LLEG_L, ULEG_R, LLEG_R, BONE_COUNT };

// A bone that is never set keeps zero angles and is still keyed that way, so leaving one out means
// no rotation, not "unchanged".
struct Pose {
    std::array<ff::Vec3, BONE_COUNT> euler{};
    float lift = 0.0f;  ///< hips above (or below) their rest height

    // Replaces all three angles of the bone. On a copied pose an omitted y or z becomes 0 and does
    // not keep its earlier value: set(SPINE, 0) on a guard clears the lean of 10.
    Pose& set(Bone b, float x, float y = 0.0f, float z = 0.0f) {
        euler[b] = {x, y, z};
        return *this;
    }
    // Overwrites the lift and does not add to it, so the last call in a chain counts.
    Pose& lifted(float y) {
        lift = y;
        return *this;
    }
};

/// Arms slightly out, everything else at rest.
Pose Stand() {
    Pose p;
    p.set(UARM_L, 0, 0, -7).set(UARM_R, 0, 0, 7).set(LARM_L, -8).set(LARM_R, -8).set(SPINE, 2);
    return p;
}

/// The fighter's guard: feet apart, knees soft, fists up.
Pose Guard() {
    Pose p;
    p.set(SPINE, 10).set(HEAD, -6);
    p.set(UARM_L, -55, 0, -18).set(LARM_L, -105).set(UARM_R, -45, 0, 18).set(LARM_R, -110);
    p.set(ULEG_L, -15, 0, -8).set(LLEG_L, 20).set(ULEG_R, 12, 0, 8).set(LLEG_R, 15);
    // Bent knees shorten the legs, so the hips come down by 0.04 to keep the feet near the ground.
    return p.lifted(-0.04f);
}

/// Legs drawn up, arms out: the shape of a body in the air.
Pose Tuck(float amount) {
    Pose p;
    // Only the leg bend, the arm spread and the spine lean scale with the amount. Tuck(0.7f) gives
    // thighs at -42, knees at 66.5 and arms 49 out, while the elbows stay at -30.
    p.set(ULEG_L, -60 * amount, 0, -6).set(LLEG_L, 95 * amount).set(ULEG_R, -60 * amount, 0, 6).set(LLEG_R, 95 * amount);
    p.set(UARM_L, -20, 0, -70 * amount).set(UARM_R, -20, 0, 70 * amount).set(LARM_L, -30).set(LARM_R, -30);
    p.set(SPINE, 12 * amount);
    return p;
}

/// Knees bent as after a drop.
Pose Crouch() {
    Pose p;
    p.set(SPINE, 18).set(HEAD, -10);
    p.set(ULEG_L, -45, 0, -6).set(LLEG_L, 80).set(ULEG_R, -45, 0, 6).set(LLEG_R, 80);
    p.set(UARM_L, -35, 0, -40).set(UARM_R, -35, 0, 40).set(LARM_L, -30).set(LARM_R, -30);
    // Thighs at -45 and knees at 80 fold the legs much further than the guard does, hence the
    // larger drop.
    return p.lifted(-0.16f);
}

// Swaps left and right limbs and negates y and z, the angles that have a side; x, the forward and
// backward swing, is kept. A right arm at (-32, 0, 8) becomes a left arm at (-32, 0, -8). A bone
// added to the enum needs its own line here, or it comes out at zero.
Pose Mirror(const Pose& in) {
    Pose out;
    const auto flip = [](ff::Vec3 e) { return ff::Vec3(e.x, -e.y, -e.z); };
    out.euler[HIPS] = flip(in.euler[HIPS]);
    out.euler[SPINE] = flip(in.euler[SPINE]);
    out.euler[HEAD] = flip(in.euler[HEAD]);
    out.euler[UARM_L] = flip(in.euler[UARM_R]);
    out.euler[UARM_R] = flip(in.euler[UARM_L]);
    out.euler[LARM_L] = flip(in.euler[LARM_R]);
    out.euler[LARM_R] = flip(in.euler[LARM_L]);
    out.euler[ULEG_L] = flip(in.euler[ULEG_R]);
    out.euler[ULEG_R] = flip(in.euler[ULEG_L]);
    out.euler[LLEG_L] = flip(in.euler[LLEG_R]);
    out.euler[LLEG_R] = flip(in.euler[LLEG_L]);
    out.lift = in.lift;
    return out;
}

// Builds one clip through chained calls. The clip is writable only in here; done() hands it out as
// const and ends the chain.
class ClipMaker {
public:
    ClipMaker(std::string_view name, float length, bool loop) : m_clip(std::make_shared<ff::AnimationClip>(std::string(name), length, loop)) {}

    /// Keys every bone at `time`, so no channel is left to whatever played before.
    ClipMaker& key(float time, const Pose& pose) {
        for (int b = 0; b < BONE_COUNT; ++b) {
            const ff::Vec3 e = pose.euler[size_t(b)];
            m_clip->AddRotationKey(P::BONE_PATHS[size_t(b)], time, ff::EulerDegrees(e.x, e.y, e.z));
        }
        // Position keys are absolute, so the lift is added to the hips' rest position. The key is
        // written even for a lift of 0, which brings the hips back to rest height after a lowered
        // pose.
        const P::BoneShape& hips = P::BONE_SHAPES[HIPS];
        m_clip->AddPositionKey(P::BONE_PATHS[HIPS], time, {hips.x, hips.y + pose.lift, hips.z});
        return *this;
    }
    ClipMaker& event(float time, int argument) {
        m_clip->AddEvent(time, std::string(FIGHT_COLLISION_EVENT), argument);
        return *this;
    }
    ClipMaker& rootMotion(float time, ff::Vec3 position) {
        m_clip->AddRootMotionKey(time, position);
        return *this;
    }
    // Moves the pointer out and leaves m_clip empty, so no other method may be called on this
    // maker afterwards.
    std::shared_ptr<const ff::AnimationClip> done() { return std::move(m_clip); }

private:
    std::shared_ptr<ff::AnimationClip> m_clip;
};

// The first and last keys hold the same pose, so the loop closes without a jump. Between them the
// spine leans from 2 to 4 and back while the elbows keep Stand's -8.
std::shared_ptr<const ff::AnimationClip> IdleClip() {
    Pose a = Stand();
    Pose b = Stand();
    b.set(SPINE, 4).set(HEAD, -3).set(UARM_L, 0, 0, -9).set(UARM_R, 0, 0, 9).lifted(-0.012f);
    return ClipMaker("Idle", 2.0f, true).key(0.0f, a).key(1.0f, b).key(2.0f, a).done();
}

std::shared_ptr<const ff::AnimationClip> WalkClip(float cycle, float stride) {
    // contact: left foot forward, right arm forward; passing: legs together, the back leg lifted
    Pose contact;
    // The spine turns 6 to the right, with the right arm and left leg forward, and the head turns
    // back by the same 6.
    contact.set(SPINE, 7, 6).set(HEAD, -5, -6);
    contact.set(ULEG_L, -32).set(LLEG_L, 8).set(ULEG_R, 26).set(LLEG_R, 30);
    contact.set(UARM_L, 30, 0, -8).set(LARM_L, -15).set(UARM_R, -32, 0, 8).set(LARM_R, -40);
    Pose passing;
    passing.set(SPINE, 7).set(HEAD, -5);
    passing.set(ULEG_L, -4).set(LLEG_L, 10).set(ULEG_R, -18).set(LLEG_R, 70);
    passing.set(UARM_L, 2, 0, -8).set(LARM_L, -20).set(UARM_R, -2, 0, 8).set(LARM_R, -25);
    passing.lifted(0.035f);
    // The second half is the mirrored first half, so only two poses are written by hand. Contact
    // returns at the full cycle to close the loop.
    return ClipMaker("Walk", cycle, true)
        .key(0.0f, contact)
        .key(cycle * 0.25f, passing)
        .key(cycle * 0.5f, Mirror(contact))
        .key(cycle * 0.75f, Mirror(passing))
        .key(cycle, contact)
        .rootMotion(0.0f, ff::Vec3(0.0f))
        .rootMotion(cycle, {0.0f, 0.0f, stride})
        .done();
}

std::shared_ptr<const ff::AnimationClip> JumpingUpClip() {
    Pose stretch;
    stretch.set(UARM_L, -165, 0, -15).set(UARM_R, -165, 0, 15).set(SPINE, -6).set(HEAD, -10);
    stretch.set(ULEG_L, 8).set(ULEG_R, 8).set(LLEG_L, 15).set(LLEG_R, 15);
    // Ends in a partial tuck and does not loop; the soldier stays in this state until "IsFalling"
    // lets the landing take over.
    return ClipMaker("Jumping Up", 0.5f, false).key(0.0f, Crouch()).key(0.14f, stretch).key(0.5f, Tuck(0.7f)).done();
}

std::shared_ptr<const ff::AnimationClip> JumpToCatapultClip() {
    Pose sit;
    sit.set(SPINE, -4).set(HEAD, 4);
    sit.set(ULEG_L, -85, 0, -8).set(LLEG_L, 85).set(ULEG_R, -85, 0, 8).set(LLEG_R, 85);
    sit.set(UARM_L, -35, 0, -20).set(LARM_L, -30).set(UARM_R, -35, 0, 20).set(LARM_R, -30);
    // Seated: thighs at -85 and knees at 85 cancel out, so the shins hang straight down and the
    // hips drop by 0.28.
    sit.lifted(-0.28f);
    Pose up = Tuck(1.0f);
    up.set(UARM_L, -150, 0, -25).set(UARM_R, -150, 0, 25);
    return ClipMaker("JumpToCatapult", 0.3f, false).key(0.0f, Crouch()).key(0.14f, up).key(0.3f, sit).done();
}

std::shared_ptr<const ff::AnimationClip> FlyingKickClip() {
    Pose kick;
    kick.set(SPINE, -18).set(HEAD, 12);
    kick.set(ULEG_R, -88, 0, 4).set(LLEG_R, 0).set(ULEG_L, -35, 0, -6).set(LLEG_L, 110);
    kick.set(UARM_L, -70, 0, -30).set(LARM_L, -40).set(UARM_R, 40, 0, 45).set(LARM_R, -20);
    // The kick is keyed twice, at 0.12 and 0.35, so the leg stays stretched between them. This
    // clip carries no fight event.
    return ClipMaker("Flying Kick", 0.35f, false).key(0.0f, Tuck(0.6f)).key(0.12f, kick).key(0.35f, kick).done();
}

std::shared_ptr<const ff::AnimationClip> BackflipClip() {
    // the whole figure turns backwards about the hips, tucked in the middle of the turn
    ClipMaker m("Backflip", 0.65f, false);
    const float times[] = {0.0f, 0.16f, 0.32f, 0.48f, 0.65f};
    for (int i = 0; i < 5; ++i) {
        Pose p = (i == 0 || i == 4) ? Stand() : Tuck(1.0f);
        // Quarter turns: 0, -90, -180, -270, -360. The last is the same orientation as the first,
        // so without the keys between them the body would not turn at all, and steps of 90 leave
        // no doubt about the direction.
        p.euler[HIPS].x = -90.0f * float(i);
        // Raised by 0.1 only while tucked; both ends stand at rest height, ready to blend into
        // idle.
        p.lifted(i == 0 || i == 4 ? 0.0f : 0.1f);
        m.key(times[i], p);
    }
    return m.done();
}

std::shared_ptr<const ff::AnimationClip> LandingClip() {
    return ClipMaker("Landing", 0.3f, false).key(0.0f, Crouch()).key(0.3f, Stand()).done();
}

std::shared_ptr<const ff::AnimationClip> PrayClip() {
    // kneeling, bowed, palms together before the chest
    Pose a;
    a.set(SPINE, 16).set(HEAD, 22);
    a.set(ULEG_L, -5, 0, -4).set(LLEG_L, 92).set(ULEG_R, -5, 0, 4).set(LLEG_R, 92);
    a.set(UARM_L, -38, -20, 26).set(LARM_L, -78).set(UARM_R, -38, 20, -26).set(LARM_R, -78);
    a.lifted(-0.25f);
    // Starts as a copy, so legs and arms stay still and only the bow deepens: spine 16 to 22, head
    // 22 to 28, hips 0.01 lower.
    Pose b = a;
    b.set(SPINE, 22).set(HEAD, 28).lifted(-0.26f);
    return ClipMaker("Pray", 2.4f, true).key(0.0f, a).key(1.2f, b).key(2.4f, a).done();
}

// Fight events: power * 1000 + attack number * 10 + hit point (0 right hand, 1 left hand, 2 right foot,
// 3 head). The attack numbers differ between consecutive blows, so a looping clip strikes every time.
std::shared_ptr<const ff::AnimationClip> PunchClip() {
    Pose right = Guard();
    // Turning the spine 22 to the left brings the right shoulder forward behind the fist; the left
    // punch turns it the other way.
    right.set(UARM_R, -88, -8, 6).set(LARM_R, -5).set(SPINE, 12, -22).set(ULEG_R, 20, 0, 8);
    Pose left = Guard();
    left.set(UARM_L, -88, 8, -6).set(LARM_L, -5).set(SPINE, 12, 22).set(ULEG_L, -25, 0, -8);
    // Each event sits on the key where the arm is straight. 1010 is power 1, attack 1, right hand;
    // 1021 is power 1, attack 2, left hand. Moving a key means moving its event too.
    return ClipMaker(SoldierStates::FIGHT_PUNCH, 1.0f, true)
        .key(0.0f, Guard()).key(0.2f, right).key(0.36f, Guard()).key(0.55f, left).key(0.72f, Guard()).key(1.0f, Guard())
        .event(0.2f, 1010)
        .event(0.55f, 1021)
        .done();
}

std::shared_ptr<const ff::AnimationClip> KickClip() {
    Pose chamber = Guard();
    chamber.set(ULEG_R, -70, 0, 6).set(LLEG_R, 100).set(SPINE, 0);
    Pose high = Guard();
    high.set(ULEG_R, -92, 0, 6).set(LLEG_R, 0).set(SPINE, -16).set(ULEG_L, 0, 0, -8).set(LLEG_L, 10);
    Pose low = Guard();
    low.set(ULEG_R, -48, 0, 4).set(LLEG_R, 0).set(SPINE, 4);
    // 2032 is power 2, attack 3, right foot, and 1042 is power 1, attack 4, right foot. Numbers 3
    // and 4 differ from the punches' 1 and 2, so a change of clip does not repeat a number either.
    return ClipMaker(SoldierStates::FIGHT_KICK, 1.0f, true)
        .key(0.0f, Guard()).key(0.22f, chamber).key(0.38f, high).key(0.55f, Guard()).key(0.72f, low).key(1.0f, Guard())
        .event(0.38f, 2032)
        .event(0.72f, 1042)
        .done();
}

std::shared_ptr<const ff::AnimationClip> UppercutClip() {
    Pose jab = Guard();
    jab.set(UARM_L, -88, 8, -6).set(LARM_L, -5).set(SPINE, 12, 20);
    Pose wind = Guard();
    wind.set(UARM_R, 25, 0, 20).set(LARM_R, -70).set(SPINE, 22, -10).set(LLEG_L, 45).set(LLEG_R, 45).lifted(-0.12f);
    // the fist meets the chin in front at head height, then follows through overhead
    Pose cut = Guard();
    cut.set(UARM_R, -102, 0, 4).set(LARM_R, -10).set(SPINE, 6, 15).set(HEAD, -8).set(LLEG_L, 8).set(LLEG_R, 8).lifted(0.03f);
    // Copied from the cut, so the nearly straight legs carry over and only the arm, spine, head
    // and lift change.
    Pose follow = cut;
    follow.set(UARM_R, -165, 0, 4).set(LARM_R, -5).set(SPINE, -10, 12).set(HEAD, -15).lifted(0.04f);
    // 1051 is power 1, attack 5, left hand, for the jab; 3060 is power 3, attack 6, right hand,
    // timed at the cut and not at the follow-through.
    return ClipMaker(SoldierStates::FIGHT_UPPERCUT, 1.0f, true)
        .key(0.0f, Guard()).key(0.18f, jab).key(0.34f, Guard()).key(0.48f, wind).key(0.6f, cut).key(0.72f, follow)
        .key(0.86f, Guard()).key(1.0f, Guard())
        .event(0.18f, 1051)
        .event(0.6f, 3060)
        .done();
}

std::shared_ptr<const ff::AnimationClip> DanceClip() {
    Pose a;
    // Hips and spine turn against each other, 32 right and 55 left, which makes the twist. Mirror
    // reverses both at half time.
    a.set(HIPS, 0, 32).set(SPINE, 4, -55).set(HEAD, -8, 15);
    a.set(ULEG_L, -15, 0, -10).set(LLEG_L, 40).set(ULEG_R, -15, 0, 10).set(LLEG_R, 40);
    a.set(UARM_L, -20, 0, -75).set(LARM_L, -70).set(UARM_R, -20, 0, 75).set(LARM_R, -70);
    a.lifted(-0.1f);
    Pose up = a;
    up.set(HIPS, 0, 0).set(SPINE, 4, 0).set(LLEG_L, 12).set(LLEG_R, 12).set(UARM_L, -30, 0, -95).set(UARM_R, -30, 0, 95).lifted(0.0f);
    return ClipMaker("Twist Dance", 1.0f, true)
        .key(0.0f, a).key(0.25f, up).key(0.5f, Mirror(a)).key(0.75f, up).key(1.0f, a)
        .done();
}

ff::TransitionCondition If(int hash) { return {ff::ConditionMode::If, hash, 0.0f}; }
ff::TransitionCondition IfNot(int hash) { return {ff::ConditionMode::IfNot, hash, 0.0f}; }
ff::TransitionCondition Greater(int hash, float v) { return {ff::ConditionMode::Greater, hash, v}; }
ff::TransitionCondition Less(int hash, float v) { return {ff::ConditionMode::Less, hash, v}; }
ff::TransitionCondition Equals(int hash, int v) { return {ff::ConditionMode::Equals, hash, float(v)}; }

// Adds one transition that blends over the given seconds. A negative exit time, the default, means
// none is set, so the link waits for its conditions alone; 0 would count as a real exit time.
void Link(ff::AnimatorController& c, std::string_view from, std::string_view to, float seconds,
          std::initializer_list<ff::TransitionCondition> conditions, float exitTime = -1.0f) {
    ff::AnimatorTransition& t = c.AddTransition(from, to);
    t.conditions.assign(conditions.begin(), conditions.end());
    t.duration = seconds;
    t.fixedDuration = true;
    if (exitTime >= 0.0f) {
        t.hasExitTime = true;
        t.exitTime = exitTime;
    }
}

/// A moving animation speed: walking slower than this counts as standing.
constexpr float WALK_THRESHOLD = 0.05f;

// Declares the parameters, then the states, then the links between them. The conditions refer to
// parameters by the hashes in Ids, so the names declared here must be the ones those hashes were
// made from.
std::shared_ptr<const ff::AnimatorController> Build(const SoldierModelData& data) {
    namespace S = SoldierStates;
    const Ids ids;
    auto c = std::make_shared<ff::AnimatorController>("Soldier");
    c->AddFloat("WalkSpeed");
    c->AddBool("OnGround");
    c->AddBool("IsFalling");
    c->AddBool("IsFighting");
    c->AddInt("BattleRandom");
    c->AddBool("IsPraying");

    c->AddState(S::IDLE, IdleClip());
    c->AddState(S::WALK, WalkClip(data.walkCycle, data.walkStride), 1.0f, "WalkSpeed");
    // No link leads into this state, "JumpToCatapult", "Flying Kick", "Backflip" or "Twist Dance":
    // they are entered by name from code, and the links below only lead out of them.
    c->AddState("Jumping Up", JumpingUpClip());
    c->AddState("JumpToCatapult", JumpToCatapultClip());
    c->AddState("Flying Kick", FlyingKickClip());
    c->AddState("Backflip", BackflipClip());
    c->AddState(S::LANDING, LandingClip());
    c->AddState(S::PRAY, PrayClip());
    c->AddState(S::FIGHT_PUNCH, PunchClip());
    c->AddState(S::FIGHT_KICK, KickClip());
    c->AddState(S::FIGHT_UPPERCUT, UppercutClip());
    c->AddState("Twist Dance", DanceClip());
    c->SetDefaultState(S::IDLE);

    const int walk = ids.ANIM_PARAM_WALK_SPEED;
    const int praying = ids.ANIM_PARAM_IS_PRAYING;
    const int fighting = ids.ANIM_PARAM_IS_FIGHTING;
    const int random = ids.ANIM_PARAM_BATTLERANDOM;
    const int falling = ids.ANIM_PARAM_IS_FALLING;
    const int onGround = ids.ANIM_PARAM_ON_GROUND;
    // The position in this array is the "BattleRandom" value that picks the clip, so the order
    // must stay punch, kick, uppercut. A value outside 0 to 2 matches no fight link.
    const std::string_view fights[] = {S::FIGHT_PUNCH, S::FIGHT_KICK, S::FIGHT_UPPERCUT};

    // standing, walking, praying
    Link(*c, S::IDLE, S::PRAY, 0.3f, {If(praying)});
    Link(*c, S::WALK, S::PRAY, 0.3f, {If(praying)});
    Link(*c, S::LANDING, S::PRAY, 0.3f, {If(praying)});
    Link(*c, S::PRAY, S::IDLE, 0.3f, {IfNot(praying)});
    // A fight starts from idle, walk or dance. A soldier who is landing or praying reaches it
    // through idle.
    for (int i = 0; i < 3; ++i) {
        for (std::string_view from : {S::IDLE, S::WALK, std::string_view("Twist Dance")})
            Link(*c, from, fights[i], 0.15f, {If(fighting), Equals(random, i)});
    }
    Link(*c, S::IDLE, S::WALK, 0.15f, {Greater(walk, WALK_THRESHOLD)});
    // Both comparisons are strict, so a speed of exactly 0.05 keeps whichever state is running.
    Link(*c, S::WALK, S::IDLE, 0.2f, {Less(walk, WALK_THRESHOLD)});
    // fighting: a new clip each time round while the fight lasts
    for (int i = 0; i < 3; ++i) {
        // Without an exit time, the end of the fight cuts the clip off wherever it is, and later
        // blows in it are not struck.
        Link(*c, fights[i], S::IDLE, 0.2f, {IfNot(fighting)});
        for (int j = 0; j < 3; ++j) {
            // The clips loop by themselves, so the same number needs no link. For another number
            // the exit time of 0.95 lets both blows land first, since the latest event is at 0.72.
            if (j != i) Link(*c, fights[i], fights[j], 0.1f, {If(fighting), Equals(random, j)}, 0.95f);
        }
    }
    // in the air and back on the feet
    Link(*c, "Jumping Up", S::LANDING, 0.08f, {If(falling)}, 0.4f);
    // Has no exit time, unlike the jump above, so falling can break off the kick at any point.
    Link(*c, "Flying Kick", S::LANDING, 0.08f, {If(falling)});
    // No condition: once the exit time is reached, the soldier stands up by himself.
    Link(*c, S::LANDING, S::IDLE, 0.15f, {}, 0.9f);
    // Shares its exit time with the unconditional link to idle and is added ahead of it.
    Link(*c, "Backflip", S::PRAY, 0.25f, {If(praying)}, 0.95f);
    Link(*c, "Backflip", S::IDLE, 0.15f, {}, 0.95f);
    // Needs both the finished clip and ground contact; until then the soldier holds the seated
    // pose.
    Link(*c, "JumpToCatapult", S::IDLE, 0.2f, {If(onGround)}, 1.0f);
    Link(*c, "Twist Dance", S::WALK, 0.2f, {Greater(walk, WALK_THRESHOLD)});
    return c;
}

}  // namespace

// The first call builds the controller from its data; later calls return that same one and ignore
// their argument, so the walk cycle and stride are fixed from then on.
std::shared_ptr<const ff::AnimatorController> SoldierAnimatorController(const SoldierModelData& data) {
    static const std::shared_ptr<const ff::AnimatorController> controller = Build(data);
    return controller;
}

}  // namespace Flankfall
