#pragma once
// Shared pieces of the animation tests: a world with the animation system, a small rig, a recording
// component and clip builders.

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/math/Rotation.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ff::animtest {

/// Frames of 1/8 s: every time in these tests is exact in binary floating point.
constexpr float STEP = 0.125f;

/// Logs what the animator hands to its object, and applies root motion when asked.
struct Recorder : Component {
    struct Event {
        std::string name;
        int argument;
        uint64_t frame;
    };
    std::vector<Event> events;
    int moves = 0;
    bool applyRootMotion = false;
    Animator* animator = nullptr;

    void OnAnimatorMove() override {
        ++moves;
        if (applyRootMotion && animator) {
            transform().SetPosition(transform().position() + animator->deltaPosition());
            transform().SetRotation(transform().rotation() * animator->deltaRotation());
        }
    }
    void OnAnimationEvent(std::string_view name, int argument) override {
        events.push_back({std::string(name), argument, world().time().frameCount()});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(e.name);
        return out;
    }
};

/// A clip that holds bone "Hips/ArmL" at local x = `x` (two equal keys), with the given events.
inline std::shared_ptr<AnimationClip> HoldClip(const std::string& name, float x, float length = 1.0f, bool loop = true) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    clip->AddPositionKey("Hips/ArmL", 0.0f, Vec3(x, 0.0f, 0.0f));
    clip->AddPositionKey("Hips/ArmL", length, Vec3(x, 0.0f, 0.0f));
    return clip;
}

struct AnimationFixture : ::testing::Test {
    World world;
    AnimationSystem system{world};
    GameObject* body = nullptr;
    Transform* arm = nullptr;
    Animator* animator = nullptr;
    Recorder* recorder = nullptr;

    /// Builds "Body/Hips/ArmL" with an animator and a recorder on Body.
    void Rig(std::shared_ptr<const AnimatorController> controller) {
        body = &world.CreateObject("Body");
        GameObject& hips = world.CreateObject("Hips", &body->transform());
        arm = &world.CreateObject("ArmL", &hips.transform()).transform();
        animator = &body->AddComponent<Animator>(std::move(controller));
        recorder = &body->AddComponent<Recorder>();
        recorder->animator = animator;
    }
    void Frames(int count, float delta = STEP) {
        for (int i = 0; i < count; ++i) world.Frame(delta);
    }
    float ArmX() const { return arm->localPosition().x; }
};

}  // namespace ff::animtest
