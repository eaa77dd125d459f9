// What readers of a transform see change: versions move on and world poses follow after every write to the
// transform or above it, however the writes and the reads interleave; and which components the frame loop
// calls Update and LateUpdate on.
#include "platform/math/Rotation.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <functional>
#include <string>
#include <vector>

namespace ff {
namespace {

// Builds a small transform tree, writes to it through different calls and checks that version
// numbers and world poses read afterwards have caught up. Each table case runs some writes, takes
// the versions of the arm and the hand, runs more writes and then reads again, so the order of
// reads and writes is itself what is tested. The last part logs frame callbacks as strings, so
// that one comparison covers both which components were called and in what order.
bool Near(Vec3 a, Vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// root -> arm -> hand, and a leg beside the arm
struct Body {
    // The world must stay the first member: the references below are bound to objects made in it,
    // and each child needs its parent's reference already bound.
    World world;
    Transform& root = world.CreateObject("root").transform();
    Transform& arm = world.CreateObject("arm", &root).transform();
    Transform& hand = world.CreateObject("hand", &arm).transform();
    Transform& leg = world.CreateObject("leg", &root).transform();
    Body() {
        arm.SetLocalPosition({1, 0, 0});
        hand.SetLocalPosition({1, 0, 0});
        leg.SetLocalPosition({0, -1, 0});
    }
};

TEST(TransformChange, EveryWriteAboveAReadTransformMovesItsVersionOn) {
    struct Case {
        const char* what;
        std::function<void(Body&)> before;  // writes and reads before the hand's version is taken
        std::function<void(Body&)> after;   // writes after it
        Vec3 hand;                          // the hand's world position at the end
        // Cleared for the case that changes only the hand's parent, where the arm is not written
        // and its version is not checked.
        bool armMoves = true;
    };
    const Case cases[] = {
        {"a root written twice, the hand read in between", [](Body& b) { b.root.SetLocalPosition({0, 1, 0}); },
         [](Body& b) { b.root.SetLocalPosition({0, 2, 0}); }, {2, 2, 0}},
        {"position then rotation of the root", [](Body&) {},
         [](Body& b) { b.root.SetPositionAndRotation({0, 0, 5}, EulerDegrees(0, 90, 0)); }, {0, 0, 3}},
        {"the leg's version read while the arm moves", [](Body& b) { b.root.SetLocalPosition({0, 1, 0}); },
         [](Body& b) {
             (void)b.leg.version();
             // The root and the leg have been read since the root moved, and now only the arm
             // changes. The hand must still follow: 2 + 1 on x, with y = 1 from the root.
             b.arm.SetLocalPosition({2, 0, 0});
         },
         {3, 1, 0}},
        {"the arm's world pose read, then the root moved", [](Body& b) { b.root.SetLocalPosition({0, 1, 0}); },
         [](Body& b) {
             (void)b.arm.position();
             // The arm's pose was read just before this write, so a result kept from that read
             // must not reach the hand, which ends at y = 3.
             b.root.SetLocalPosition({0, 3, 0});
         },
         {2, 3, 0}},
        {"a deferred write told through the topmost bone", [](Body&) {},
         [](Body& b) {
             // Neither deferred write announces itself; the single MarkMoved on the arm has to
             // cover the hand below it too. A quarter turn about z takes the hand's local (0, 1,
             // 0) to (-1, 0, 0), which cancels the arm's offset of 1 and gives (0, 0, 0).
             b.hand.SetLocalPositionDeferred({0, 1, 0});
             b.arm.SetLocalRotationDeferred(EulerDegrees(0, 0, 90));
             b.arm.MarkMoved();
         },
         {0, 0, 0}},
        {"the hand moved under a new parent", [](Body&) {},
         [](Body& b) { b.hand.SetParent(&b.leg, false); }, {1, -1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Body b;
        c.before(b);
        const uint32_t arm = b.arm.version();
        const uint32_t hand = b.hand.version();
        c.after(b);
        // The version is compared before any pose is read, so asking for the version must be
        // enough to notice the write.
        EXPECT_NE(b.hand.version(), hand);
        EXPECT_TRUE(Near(b.hand.position(), c.hand));
        EXPECT_TRUE(Near(b.hand.TransformPoint(Vec3(0)), c.hand));
        if (c.armMoves) {
            EXPECT_NE(b.arm.version(), arm);
        }
    }
}

TEST(TransformChange, ObjectsMadeUnderAMovingParentFollowItAfterTheirFirstRead) {
    Body b;
    b.root.SetLocalPosition({0, 1, 0});
    // The finger is created after the root's first write and gets no offset of its own, so it sits
    // exactly on the hand at (2, 1, 0).
    Transform& finger = b.world.CreateObject("finger", &b.hand).transform();
    const uint32_t seen = finger.version();
    EXPECT_TRUE(Near(finger.position(), {2, 1, 0}));
    b.root.SetLocalPosition({0, 4, 0});
    EXPECT_NE(finger.version(), seen);
    EXPECT_TRUE(Near(finger.position(), {2, 4, 0}));
}

using Log = std::vector<std::string>;

struct Quiet : Component {};
struct Ticks : Component {
    Log* log;
    explicit Ticks(Log& l) : log(&l) {}
    void Update() override { log->push_back("ticks"); }
};
struct Late : Component {
    Log* log;
    explicit Late(Log& l) : log(&l) {}
    void LateUpdate() override { log->push_back("late"); }
};
// The overrides are private, yet both must be detected by FrameCallbacksOf and called by the frame
// loop.
class Hidden : public Component {
public:
    explicit Hidden(Log& l) : m_log(&l) {}

private:
    void Update() override { m_log->push_back("hidden"); }
    void LateUpdate() override { m_log->push_back("hidden late"); }
    Log* m_log;
};
// Declares no Update of its own; the inherited one must still be found.
struct InheritsTicks : Ticks {
    using Ticks::Ticks;
};

TEST(FrameCallbacks, UpdateAndLateUpdateReachEveryClassThatHasThemInCreationOrder) {
    World world;
    world.time().SetFixedStep(true);
    Log log;
    GameObject& a = world.CreateObject("a");
    a.AddComponent<Quiet>();
    a.AddComponent<Hidden>(log);
    a.AddComponent<Late>(log);
    world.CreateObject("b").AddComponent<InheritsTicks>(log);
    a.AddComponent<Ticks>(log);
    EXPECT_EQ(Component::FRAME_UPDATE | Component::FRAME_LATE_UPDATE, FrameCallbacksOf<Hidden>());
    EXPECT_EQ(0, FrameCallbacksOf<Quiet>());
    world.Frame();
    // All updates come before any late update. The two "ticks" come from b and from the component
    // added to a last, and the log can't tell them apart.
    EXPECT_EQ(log, (Log{"hidden", "ticks", "ticks", "hidden late", "late"}));
    log.clear();
    world.Destroy(&a);
    world.Frame();  // destroyed before the frame: its components are skipped, then removed
    EXPECT_EQ(log, (Log{"ticks"}));
}

}  // namespace
}  // namespace ff
