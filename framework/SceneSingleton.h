#pragma once
// The one instance of a scene manager, reachable through T::Instance(). The component registers itself
// when it is created (Awake) and the registration goes with it; the last one registered wins.
//
//   class VfxBank : public ff::Component, public BaseSystem::SceneSingleton<VfxBank> {
//       void Awake() override { RegisterInstance(this); }
//   };

namespace BaseSystem {

template <class T>
class SceneSingleton {
public:
    static T* Instance() { return ms_instance; }

protected:
    SceneSingleton() = default;
    ~SceneSingleton() {
        if (ms_registered == this) {
            ms_instance = nullptr;
            ms_registered = nullptr;
        }
    }
    SceneSingleton(const SceneSingleton&) = delete;
    SceneSingleton& operator=(const SceneSingleton&) = delete;

    void RegisterInstance(T* self) {
        ms_instance = self;
        ms_registered = this;
    }
    /// Gives the registration up if it is still this object's (a later instance keeps its own).
    void UnregisterInstance() {
        if (ms_registered == this) {
            ms_instance = nullptr;
            ms_registered = nullptr;
        }
    }

private:
    static inline T* ms_instance = nullptr;
    // compared instead of ms_instance, which must not be touched while the derived part is gone
    static inline const SceneSingleton* ms_registered = nullptr;
};

}  // namespace BaseSystem
