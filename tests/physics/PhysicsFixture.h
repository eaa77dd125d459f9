#pragma once
// A world with physics at a fixed step, builders for the usual shapes, and a component that logs every
// contact and trigger callback it receives.

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ff {

/// Logs "Enter:other", "Stay:other", "Exit:other", "TEnter:other", "TExit:other" by object name.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    std::vector<Collision> lastCollisions;
    std::vector<ContactPoint> lastContacts;
    void note(const std::string& what, const Collider& other) {
        if (log) log->push_back(tag + what + ":" + other.gameObject().name());
    }
    void OnCollisionEnter(const Collision& c) override {
        note("Enter", *c.collider);
        lastCollisions.push_back(c);
        lastContacts.assign(c.contacts.begin(), c.contacts.end());
    }
    void OnCollisionStay(const Collision& c) override {
        note("Stay", *c.collider);
        lastContacts.assign(c.contacts.begin(), c.contacts.end());
    }
    void OnCollisionExit(const Collision& c) override { note("Exit", *c.collider); }
    void OnTriggerEnter(Collider& other) override { note("TEnter", other); }
    void OnTriggerExit(Collider& other) override { note("TExit", other); }
};

struct PhysicsFixture : ::testing::Test {
    World world;
    PhysicsWorld physics{world};
    std::vector<std::string> log;

    PhysicsFixture() { world.time().SetFixedStep(true); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }

    GameObject& Make(const std::string& name, Vec3 pos, int layer = 0) {
        GameObject& o = world.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(pos);
        return o;
    }
    /// Static box; the ground by default: 20 x 1 x 20 with its top at y = 0.
    GameObject& Ground(const std::string& name = "ground", Vec3 pos = {0, -0.5f, 0}, Vec3 size = {20, 1, 20},
                       int layer = 0) {
        GameObject& o = Make(name, pos, layer);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    GameObject& Ball(const std::string& name, Vec3 pos, float radius = 0.5f, int layer = 0, bool gravity = true) {
        GameObject& o = Make(name, pos, layer);
        o.AddComponent<Rigidbody>().SetUseGravity(gravity);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        return o;
    }
    Recorder& Record(GameObject& o, const std::string& tag = "") {
        Recorder& r = o.AddComponent<Recorder>();
        r.log = &log;
        r.tag = tag;
        return r;
    }
    /// Log entries with the given prefix, each once, in the order they first appeared ("Stay" repeats).
    std::vector<std::string> Folded(const std::string& prefix = "") const {
        std::vector<std::string> out;
        for (const std::string& s : log) {
            if (s.rfind(prefix, 0) != 0) continue;
            if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        }
        return out;
    }
};

}  // namespace ff
