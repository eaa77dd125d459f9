// The closed-form trigger test against Bullet's own narrowphase: one table of shape pairs, each walked through
// the same poses (apart, just apart, touching, deep inside, out the other side), must give the same stream of
// enters and exits both ways, and the one the shapes' geometry says.
#include "PhysicsFixture.h"

#include "platform/math/Rotation.h"

#include <cmath>
#include <functional>

namespace ff {
namespace {

const float DIAG = std::sqrt(0.5f);  // a unit step along x and z at once

enum class Shape { Sphere, CapsuleY, CapsuleX, CapsuleTurned, Box, BoxTurned, TwoSpheres };

// Trigger shapes: sphere r 0.5, capsule r 0.3 h 1.2, box 1 (half 0.5). Moving shapes: sphere r 0.25, capsule
// r 0.25 h 1.0, box 0.5 (half 0.25), and a body of two spheres r 0.25 at y = ±0.4.
void AddShape(GameObject& o, Shape shape, bool trigger) {
    auto sized = [&](Collider& c) { c.SetTrigger(trigger); };
    switch (shape) {
        case Shape::Sphere:
            o.AddComponent<SphereCollider>().SetRadius(trigger ? 0.5f : 0.25f);
            sized(*o.GetComponent<SphereCollider>());
            break;
        case Shape::CapsuleY:
        case Shape::CapsuleX:
        case Shape::CapsuleTurned: {
            auto& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(trigger ? 0.3f : 0.25f);
            c.SetHeight(trigger ? 1.2f : 1.0f);
            c.SetDirection(shape == Shape::CapsuleY ? 1 : 0);
            sized(c);
            // lying across the x-z diagonal: its axis runs along (1, 0, -1)
            if (shape == Shape::CapsuleTurned) o.transform().SetRotation(EulerDegrees({0, 45, 0}));
            break;
        }
        case Shape::Box:
        case Shape::BoxTurned: {
            auto& c = o.AddComponent<BoxCollider>();
            c.SetSize(Vec3(trigger ? 1.0f : 0.5f));
            sized(c);
            if (shape == Shape::BoxTurned) o.transform().SetRotation(EulerDegrees({0, 45, 0}));
            break;
        }
        case Shape::TwoSpheres:
            for (float y : {-0.4f, 0.4f}) {
                GameObject& child = o.world().CreateObject(y < 0 ? "low" : "high", &o.transform());
                child.transform().SetLocalPosition({0, y, 0});
                child.AddComponent<SphereCollider>().SetRadius(0.25f);
            }
            break;
    }
}

struct Case {
    const char* what;
    Shape trigger;
    Shape mover;
    Vec3 direction;  // the mover comes in along -direction and leaves along it
    float contact;   // centre distance along the direction at which the two first touch
};

// A trigger at the origin and a kinematic mover walked through the poses; the log of the trigger's side.
std::vector<std::string> Walk(const Case& c, bool exact, const std::vector<float>& distances) {
    World world;
    world.time().SetFixedStep(true);
    PhysicsWorld physics(world);
    physics.SetExactTriggerTests(exact);
    std::vector<std::string> log;
    GameObject& t = world.CreateObject("trigger");
    AddShape(t, c.trigger, true);
    Recorder& r = t.AddComponent<Recorder>();
    r.log = &log;
    GameObject& m = world.CreateObject("mover");
    m.transform().SetPosition(c.direction * distances.front());
    m.AddComponent<Rigidbody>().SetKinematic(true);
    AddShape(m, c.mover, false);
    for (size_t i = 0; i < distances.size(); ++i) {
        m.transform().SetPosition(c.direction * distances[i]);
        r.tag = std::to_string(i) + ":";
        world.Frame();
    }
    return log;
}

TEST(TriggerDifferential, ClosedFormAndBulletGiveTheSameEntersAndExits) {
    const Vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1), XZ(DIAG, 0, DIAG);
    const Case cases[] = {
        {"sphere, sphere", Shape::Sphere, Shape::Sphere, X, 0.75f},
        {"sphere, capsule side", Shape::Sphere, Shape::CapsuleY, X, 0.75f},
        {"sphere, capsule cap", Shape::Sphere, Shape::CapsuleY, Y, 1.0f},
        {"sphere, lying capsule end", Shape::Sphere, Shape::CapsuleX, X, 1.0f},
        {"sphere, lying capsule side", Shape::Sphere, Shape::CapsuleX, Z, 0.75f},
        {"sphere, box face", Shape::Sphere, Shape::Box, X, 0.75f},
        {"sphere, box edge-on", Shape::Sphere, Shape::Box, XZ, 0.25f * std::sqrt(2.0f) + 0.5f},
        {"sphere, two-sphere body", Shape::Sphere, Shape::TwoSpheres, X, std::sqrt(0.75f * 0.75f - 0.4f * 0.4f)},
        {"capsule side, sphere", Shape::CapsuleY, Shape::Sphere, X, 0.55f},
        {"capsule cap, sphere", Shape::CapsuleY, Shape::Sphere, Y, 0.85f},
        {"capsule, crossing capsule", Shape::CapsuleY, Shape::CapsuleX, X, 0.8f},
        {"capsule, box face", Shape::CapsuleY, Shape::Box, X, 0.55f},
        {"capsule, box edge-on", Shape::CapsuleY, Shape::Box, XZ, 0.25f * std::sqrt(2.0f) + 0.3f},
        {"box face, sphere", Shape::Box, Shape::Sphere, X, 0.75f},
        {"box edge-on, sphere", Shape::Box, Shape::Sphere, XZ, 0.5f * std::sqrt(2.0f) + 0.25f},
        {"box face, capsule", Shape::Box, Shape::CapsuleY, X, 0.75f},
        // the capsule's middle meets the box's upright edge: the nearest point lies inside its segment
        {"box edge, capsule across it", Shape::Box, Shape::CapsuleTurned, XZ, 0.5f * std::sqrt(2.0f) + 0.25f},
        {"box top, capsule end", Shape::Box, Shape::CapsuleY, Y, 1.0f},
        {"box, box faces", Shape::Box, Shape::Box, X, 0.75f},
        {"box, box edges", Shape::Box, Shape::Box, XZ, 0.75f * std::sqrt(2.0f)},
        {"turned box corner, sphere", Shape::BoxTurned, Shape::Sphere, X, 0.5f * std::sqrt(2.0f) + 0.25f},
        {"turned box corner, box face", Shape::BoxTurned, Shape::Box, X, 0.5f * std::sqrt(2.0f) + 0.25f},
        {"box, two-sphere body", Shape::Box, Shape::TwoSpheres, X, 0.75f},  // the spheres' sides meet the face
    };
    // Bullet rounds a box's edges by its margin (0.04) for capsules, so the poses keep 0.05 from the contact.
    // The mover goes deep (half the contact distance) and backs out the way it came. Bullet's manifold keeps a
    // point made deep inside while the other side moves along that point's normal, so a mover that passed
    // through the middle (or sat centre on centre, where any normal will do) would leave a stale point that
    // outlives the overlap by a step; the closed-form test has no memory and gives the exact answer there.
    constexpr float GAP = 0.05f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float s = c.contact;
        const std::vector<float> distances = {s + 2.0f, s + GAP,     s - GAP,      s * 0.75f,   s * 0.5f,
                                              s * 0.75f, s - GAP,    s + GAP,      s + 2.0f,    -(s + 2.0f),
                                              -(s + GAP), -(s - GAP), -(s + GAP)};
        const std::vector<std::string> exact = Walk(c, true, distances);
        const std::vector<std::string> bullet = Walk(c, false, distances);
        EXPECT_EQ(exact, bullet);
        // the geometry's answer: in at the first touch, out once past it, and the same from the other side
        std::vector<std::string> expected;
        const std::vector<const char*> names = c.mover == Shape::TwoSpheres ? std::vector<const char*>{"low", "high"}
                                                                             : std::vector<const char*>{"mover"};
        for (const char* step : {"2:TEnter:", "7:TExit:", "11:TEnter:", "12:TExit:"}) {
            for (const char* name : names) expected.push_back(std::string(step) + name);  // lower id first
        }
        EXPECT_EQ(exact, expected);
    }
}

}  // namespace
}  // namespace ff
