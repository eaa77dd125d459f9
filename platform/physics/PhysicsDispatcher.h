#pragma once
// Internal to platform/physics: Bullet's dispatcher with our near callback, which decides trigger pairs in
// closed form (TriggerPairs.cpp). Included only by .cpp files of this folder, after the Bullet headers.

#include "platform/physics/PhysicsBackend.h"

namespace ff {

class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl* owner);
    PhysicsWorld::Impl* impl;
};

}  // namespace ff
