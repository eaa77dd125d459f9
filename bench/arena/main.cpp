// The reference physics workload "arena-N" on our scene model and physics, plus the cost of the bare frame
// loop with many idle components and with many running routines. Prints one line per measurement.
#include "AllocationCounter.h"

#include "platform/app/EngineServices.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ff;
using Clock = std::chrono::steady_clock;

constexpr int WARMUP_FRAMES = 60;
constexpr int TIMED_FRAMES = 3600;
constexpr float WALK_SPEED = 2.0f;
constexpr float THROW_SPEED_XZ = 9.0f;
constexpr float GRAVITY = 9.81f;
// The volumes report soldiers only, so they sit on a layer that meets nothing but soldiers: the broadphase
// then never pairs them with the ground and the tiles.
constexpr int LAYER_GROUND = 8, LAYER_TILE = 9, LAYER_SOLDIER = 11, LAYER_SENSOR = 13;

Vec3 TileCentre(int x, int z) {
    return Vec3(2.0f * float(x) - 4.0f, -0.1f, 2.0f * float(z) - 6.0f);
}

struct Arena;

struct Soldier : Component {
    Arena* arena = nullptr;
    Rigidbody* body = nullptr;
    Vec3 target{0.0f};
    bool flying = false;
    void Update() override;
    void Throw();
};

// Sits on a soldier's trigger child and counts other soldiers entering and leaving.
struct SoldierSensor : Component {
    long* events = nullptr;
    void OnTriggerEnter(Collider& other) override { count(other); }
    void OnTriggerExit(Collider& other) override { count(other); }
    void count(Collider& other) {
        // another soldier's body: its capsule sits on the soldier's root (our own never pairs with us)
        if (!other.isTrigger() && other.gameObject().GetComponent<Soldier>()) ++*events;
    }
};

struct Arena {
    std::mt19937 rng{20240601u};
    long triggerEvents = 0;
    std::vector<Soldier*> teams[2];

    Vec3 RandomTile() {
        std::uniform_int_distribution<int> x(0, 4), z(0, 6);
        const int cx = x(rng);
        return TileCentre(cx, z(rng));
    }
};

void Soldier::Update() {
    const Vec3 p = transform().position();
    Vec3 v = body->velocity();
    if (flying) {
        if (v.y > 0.0f || p.y >= 0.75f) return;
        flying = false;
    }
    Vec2 to(target.x - p.x, target.z - p.z);
    if (glm::length(to) < 0.5f) {
        target = arena->RandomTile();
        to = Vec2(target.x - p.x, target.z - p.z);
    }
    const float len = glm::length(to);
    const Vec2 dir = len > 1e-6f ? to / len : Vec2(0.0f);
    body->SetVelocity(Vec3(dir.x * WALK_SPEED, v.y, dir.y * WALK_SPEED));
}

void Soldier::Throw() {
    const Vec3 p = transform().position();
    const Vec3 aim = arena->RandomTile();
    const Vec3 d = aim - p;
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    const float t = std::max(horizontal / THROW_SPEED_XZ, 0.1f / THROW_SPEED_XZ);
    body->SetVelocity(Vec3(d.x / t, d.y / t + 0.5f * GRAVITY * t, d.z / t));
    flying = true;
}

// Created after every soldier, so its Update (the throws) follows their steering in each frame.
struct Thrower : Component {
    Arena* arena = nullptr;
    void Update() override {
        if (time().frameCount() % 60 != 0) return;  // once per simulated second
        for (auto& team : arena->teams) {
            std::uniform_int_distribution<size_t> pick(0, team.size() - 1);
            team[pick(arena->rng)]->Throw();
        }
    }
};

struct Figures {
    double median, p90, p99, total;
};

Figures Summarise(std::vector<double>& us, double totalSeconds) {
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    return {at(0.5), at(0.9), at(0.99), totalSeconds};
}

void RunArena(int n) {
    ServiceOptions options;
    options.physics = true;
    EngineServices services(options);
    World& world = services.world();
    PhysicsWorld& physics = *services.physics();
    for (int layer = 0; layer < PhysicsWorld::LAYER_COUNT; ++layer) {
        physics.SetLayerCollision(LAYER_SENSOR, layer, layer == LAYER_SOLDIER);
    }
    Arena arena;

    GameObject& ground = world.CreateObject("ground");
    ground.SetLayer(LAYER_GROUND);
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({30, 1, 40});
    for (int x = 0; x < 5; ++x) {
        for (int z = 0; z < 7; ++z) {
            GameObject& tile = world.CreateObject("tile");
            tile.SetLayer(LAYER_TILE);
            tile.transform().SetPosition(TileCentre(x, z));
            tile.AddComponent<BoxCollider>().SetSize({1.9f, 0.2f, 1.9f});
        }
    }
    std::uniform_real_distribution<float> rx(-4.5f, 4.5f), rz(-6.5f, 6.5f);
    for (int team = 0; team < 2; ++team) {
        for (int i = 0; i < n; ++i) {
            GameObject& s = world.CreateObject("soldier");
            s.SetLayer(LAYER_SOLDIER);
            const float sx = rx(arena.rng);
            s.transform().SetPosition({sx, 1.0f, rz(arena.rng)});
            Rigidbody& rb = s.AddComponent<Rigidbody>();
            rb.SetMass(1.0f);
            rb.SetFreezeRotation(true);
            CapsuleCollider& capsule = s.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.3f);
            capsule.SetHeight(1.2f);
            Soldier& soldier = s.AddComponent<Soldier>();
            soldier.arena = &arena;
            soldier.body = &rb;
            soldier.target = arena.RandomTile();
            arena.teams[team].push_back(&soldier);

            const struct {
                const char* name;
                Vec3 at;
                float radius;
            } volumes[] = {{"feet", {0, -0.6f, 0}, 0.2f}, {"battle", {0, 0, 0}, 1.5f}};
            for (const auto& v : volumes) {
                GameObject& child = world.CreateObject(v.name, &s.transform());
                child.SetLayer(LAYER_SENSOR);
                child.transform().SetLocalPosition(v.at);
                SphereCollider& sphere = child.AddComponent<SphereCollider>();
                sphere.SetRadius(v.radius);
                sphere.SetTrigger(true);
                child.AddComponent<SoldierSensor>().events = &arena.triggerEvents;
            }
        }
    }
    world.CreateObject("thrower").AddComponent<Thrower>().arena = &arena;

    for (int i = 0; i < WARMUP_FRAMES; ++i) world.Frame();
    arena.triggerEvents = 0;  // counted over the timed frames
    std::vector<double> us;
    us.reserve(TIMED_FRAMES);
    // allocations of the timed frames: all of them, and Bullet's share through its own allocator
    const long allocationsBefore = bench::AllocationCount();
    const uint64_t bulletBefore = PhysicsWorld::bulletAllocationCount();
    bench::CountAllocations(true);
    const auto start = Clock::now();
    long allocationsHalf = 0, bulletHalf = 0;  // at the middle: what came later is the steady state
    for (int i = 0; i < TIMED_FRAMES; ++i) {
        if (i == TIMED_FRAMES / 2) {
            allocationsHalf = bench::AllocationCount();
            bulletHalf = long(PhysicsWorld::bulletAllocationCount());
        }
        const auto t0 = Clock::now();
        world.Frame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    bench::CountAllocations(false);
    const long allocations = bench::AllocationCount() - allocationsBefore;
    const long bullet = long(PhysicsWorld::bulletAllocationCount() - bulletBefore);
    const long lateAllocations = bench::AllocationCount() - allocationsHalf;
    const long lateBullet = long(PhysicsWorld::bulletAllocationCount()) - bulletHalf;
    const Figures f = Summarise(us, total);
    std::printf(
        "arena-%d soldiers=%d frames=%d median_us=%.1f p90_us=%.1f p99_us=%.1f total_s=%.3f trigger_events=%ld\n", n,
        2 * n, TIMED_FRAMES, f.median, f.p90, f.p99, f.total, arena.triggerEvents);
    // the engine's own allocations are the count less Bullet's (its allocator, on malloc, is counted apart);
    // where only operator new is counted, Bullet's never were
    const bool withMalloc = bench::CountsCAllocator();
    std::printf("arena-%d allocations frames=%d engine=%ld bullet=%ld last_%d_frames engine=%ld bullet=%ld counter=%s\n",
                n, TIMED_FRAMES, allocations - (withMalloc ? bullet : 0), bullet, TIMED_FRAMES - TIMED_FRAMES / 2,
                lateAllocations - (withMalloc ? lateBullet : 0), lateBullet, withMalloc ? "new+malloc" : "new-only");
    std::fflush(stdout);
}

struct Idle : Component {
    void Update() override {}
};

Routine Forever() {
    for (;;) co_await NextFrame{};
}

double LoopMedian(World& world, int frames) {
    for (int i = 0; i < 30; ++i) world.Frame();
    std::vector<double> us;
    us.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        world.Frame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return Summarise(us, 0.0).median;
}

void RunLoops() {
    {
        World world;
        world.time().SetFixedStep(true);
        for (int i = 0; i < 1000; ++i) world.CreateObject("idle").AddComponent<Idle>();
        std::printf("loop idle_components=1000 median_us=%.1f\n", LoopMedian(world, 2000));
    }
    {
        World world;
        world.time().SetFixedStep(true);
        Idle& host = world.CreateObject("host").AddComponent<Idle>();
        for (int i = 0; i < 10000; ++i) host.StartRoutine(Forever());
        std::printf("loop routines=10000 median_us=%.1f\n", LoopMedian(world, 2000));
    }
}

}  // namespace

// The counter must see what it claims to: a plain new, an aligned new and a malloc (the last only where the
// C allocator is counted). Pointers go through a volatile so the compiler cannot drop the pairs.
void* volatile g_escape = nullptr;

bool CounterSeesEveryKind() {
    bench::CountAllocations(true);
    const long before = bench::AllocationCount();
    int* plain = new int(1);
    g_escape = plain;
    struct alignas(64) Wide {
        char bytes[64];
    };
    Wide* wide = new Wide();
    g_escape = wide;
    void* raw = std::malloc(24);
    g_escape = raw;
    const long seen = bench::AllocationCount() - before;
    bench::CountAllocations(false);
    delete plain;
    delete wide;
    std::free(raw);
    return seen == (bench::CountsCAllocator() ? 3 : 2);
}

int main(int argc, char** argv) {
    if (!CounterSeesEveryKind()) {
        std::fprintf(stderr, "arena: the allocation counter misses some allocations; no figures\n");
        return 1;
    }
    // optional: the sizes to run (default 4 20 50, and then the bare frame loops)
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
    const bool loops = sizes.empty();
    if (sizes.empty()) sizes = {4, 20, 50};
    for (int n : sizes) RunArena(n);
    if (loops) RunLoops();
    return 0;
}
