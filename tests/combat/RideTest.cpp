// The ride on the spoon: a soldier carried from its place in the line to the spoon, and round with the
// catapult's turn, passes through the other soldiers instead of knocking them about, and meets them again
// once it is let go.
#include "CombatWorld.h"

#include "platform/physics/Collider.h"

#include <algorithm>

namespace fftest {
namespace {

using Status = Soldier::Status;

TEST(Ride, ARiderPassesThroughTheLineOnItsWayToTheSpoonAndRoundWithIt) {
    CombatWorld w;
    // the line off the board, on the island behind it; the spoon 3 units along, at a catapult's height
    const ff::Vec3 start(-3.0f, 0.05f, -11.0f);
    Soldier& rider = w.Spawn(ColorId::Blue, start);
    Soldier& inTheWay = w.Spawn(ColorId::Blue, start + ff::Vec3(0.6f, 0.0f, 0.0f));  // shoulder to shoulder
    ff::GameObject& spoon = w.world.CreateObject("Spoon");
    spoon.transform().SetPosition(start + ff::Vec3(3.0f, 0.9f, 0.0f));
    w.Seconds(0.5f);  // both stand
    ASSERT_TRUE(rider.RideOnSpoon(spoon.transform(), nullptr));

    float fastest = 0.0f;
    auto watch = [&] {
        const ff::Vec3 v = inTheWay.GetRigidbody()->velocity();
        fastest = std::max(fastest, std::sqrt(v.x * v.x + v.z * v.z));
    };
    for (int i = 0; i < 30; ++i) {
        w.world.Frame();
        watch();
    }
    ASSERT_TRUE(rider.IsReadyOnSpoon());
    // the spoon swings round through the other soldier, as a turning catapult swings it
    const ff::Vec3 pivot = inTheWay.transform().position() - ff::Vec3(1.5f, 0.0f, 0.0f);
    for (int i = 0; i <= 8; ++i) {
        const float a = (float(i) / 8.0f - 0.5f) * 3.14159f;
        spoon.transform().SetPosition(pivot + ff::Vec3(1.5f * std::cos(a), 0.0f, 1.5f * std::sin(a)));
        w.world.Frame();
        watch();
    }
    EXPECT_LT(fastest, 1.0f) << "the rider knocked a soldier of the line";

    // let go, it is a body among bodies again
    ASSERT_TRUE(rider.GetCapsuleCollider());
    rider.ComeBackToCatapult();
    EXPECT_EQ(rider.GetStatus(), Status::ToCatapult);
    EXPECT_EQ(rider.GetCapsuleCollider()->excludeLayers() & (1u << ProjectName::CommonDefines::OBJ_LAYER_SOLDIER), 0u);
}

}  // namespace
}  // namespace fftest
