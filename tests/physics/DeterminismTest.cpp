// Replays: the same scene, inputs and step give the same world, frame for frame. A crowd of capsules
// steered and thrown over a board with trigger volumes, run twice; the final poses and the callback
// log must match exactly.
#include "PhysicsFixture.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace ff {
namespace {

// GCC 12 at -O3 warns falsely (-Wrestrict) on a short literal joined to std::to_string
std::string numbered(char letter, int i) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%d", letter, i);
    return name;
}

/// Steers towards a target tile each frame and counts its volume's enters and exits in the log.
struct Walker : Component {
    Rigidbody* body = nullptr;
    Vec3 target{0.0f};
    std::mt19937* rng = nullptr;
    std::vector<std::string>* log = nullptr;
    void Start() override { body = gameObject().GetComponent<Rigidbody>(); }
    void Update() override {
        const Vec3 p = transform().position();
        Vec3 d = target - p;
        d.y = 0;
        if (glm::length(d) < 0.5f) {
            target = Vec3(float((*rng)() % 5) * 2 - 4, 0, float((*rng)() % 7) * 2 - 6);
            return;
        }
        const Vec3 h = glm::normalize(d) * 2.0f;
        body->SetVelocity({h.x, body->velocity().y, h.z});
        if ((*rng)() % 90 == 0) body->SetVelocity({h.x * 2.0f, 6.0f, h.z * 2.0f});  // a hop now and then
    }
    void OnTriggerEnter(Collider& other) override { log->push_back(gameObject().name() + "+" + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { log->push_back(gameObject().name() + "-" + other.gameObject().name()); }
};

uint64_t RunCrowd(std::vector<std::string>& log) {
    World world;
    world.time().SetFixedStep(true);
    PhysicsWorld physics(world);
    std::mt19937 rng(7);
    GameObject& ground = world.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({30, 1, 40});
    std::vector<GameObject*> soldiers;
    for (int i = 0; i < 16; ++i) {
        GameObject& s = world.CreateObject(numbered('s', i));
        s.transform().SetPosition({float(i % 4) * 1.5f - 2.0f, 1.0f, float(i / 4) * 1.5f - 3.0f});
        auto& body = s.AddComponent<Rigidbody>();
        body.SetFreezeRotation(true);
        auto& capsule = s.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.2f);
        GameObject& sensor = world.CreateObject("sensor", &s.transform());
        auto& sphere = sensor.AddComponent<SphereCollider>();
        sphere.SetRadius(1.0f);
        sphere.SetTrigger(true);
        auto& walker = s.AddComponent<Walker>();
        walker.rng = &rng;
        walker.log = &log;
        soldiers.push_back(&s);
    }
    for (int f = 0; f < 600; ++f) world.Frame();
    // FNV-1a over the exact bits of every pose and velocity
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
    };
    for (GameObject* s : soldiers) {
        const Vec3 p = s->transform().position();
        const Vec3 v = s->GetComponent<Rigidbody>()->velocity();
        for (float c : {p.x, p.y, p.z, v.x, v.y, v.z}) mix(c);
    }
    return hash;
}

TEST(Determinism, SameSceneAndInputsReplayExactly) {
    std::vector<std::string> first, second;
    const uint64_t a = RunCrowd(first);
    const uint64_t b = RunCrowd(second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, second);
    EXPECT_GT(first.size(), 50u);  // the crowd did meet: the replay compared something
}

}  // namespace
}  // namespace ff
