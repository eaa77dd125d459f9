#pragma once
// The world: every object and component, the clock, the random streams, the routine scheduler, the engine
// services and the frame loop. Owned by main (or a test); reached from components through Component::world().

#include "platform/math/Types.h"
#include "platform/random/RandomStreams.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"
#include "platform/time/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ff {

/// The frame's phases in order. Engine modules hook into the ones that are theirs.
enum class FramePhase { Input, Physics, Update, Routines, Animation, LateUpdate, Render, Present, EndOfFrame };

/// Builds an object hierarchy: "a copy of a template" is a new build. Returns the root.
using TemplateBuilder = std::function<GameObject*(World&)>;
/// Populates the world with a scene's objects.
using SceneBuilder = std::function<void(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    RoutineScheduler& routines() { return m_routines; }
    /// The run's random streams, forked from one seed (0 until the engine seeds them from --seed or the
    /// clock; a test seeds them itself). Every draw the game makes comes from one of these.
    RandomStreams& randomStreams() { return m_random; }
    const RandomStreams& randomStreams() const { return m_random; }
    Random& random(Stream stream) { return m_random[stream]; }
    ObjectTable& objects() { return m_table; }
    /// The current scene's shadow distance and ambient light. Back to the defaults each time a scene is
    /// loaded (before its builder runs); the renderer, when there is one, reads them every frame.
    RenderSettings& renderSettings() { return m_renderSettings; }
    const RenderSettings& renderSettings() const { return m_renderSettings; }

    // --- objects -------------------------------------------------------------------------------------
    /// A new active object at the origin, as a root or a child of `parent`.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Marks the object (and its children) destroyed now; removes it at the end of this frame, or once
    /// `delaySeconds` of scaled game time have passed. Destroying twice is harmless.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component, float delaySeconds = 0.0f);
    /// Removes at once, running OnDisable/OnDestroy now. Not for use inside callbacks of the same object.
    void DestroyImmediate(GameObject* object);
    /// Keeps a root object (with its children) across scene loads. A child's root is marked instead.
    void DontDestroyOnLoad(GameObject& object);

    /// First active object with this name (or a path "Root/Child/Grandchild" starting at a root).
    GameObject* Find(std::string_view nameOrPath) const;
    /// Like Find, but inactive objects count too.
    GameObject* FindIncludingInactive(std::string_view nameOrPath) const;
    std::vector<GameObject*> roots() const;

    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : m_objects) {
            if (o->destroyed() || !o->activeInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& o : m_objects) {
            if (o->destroyed() || !o->activeInHierarchy()) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    // --- templates and scenes -------------------------------------------------------------------------
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    /// Every registered template's name, in name order.
    std::vector<std::string> TemplateNames() const;
    /// Builds a copy of the template at the given pose, under `parent` if set. Awake of every new component
    /// runs after the whole copy has been built and placed. Null (and a warning) for an unknown name.
    GameObject* Instantiate(std::string_view templateName, Vec3 position = Vec3(0.0f),
                            Quat rotation = Quat(1, 0, 0, 0), Transform* parent = nullptr);

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    /// Replaces the current scene at the end of this frame: every object not kept across loads is removed,
    /// then the scene is built. An unknown name is a warning and changes nothing.
    void LoadScene(std::string_view name);
    /// Builds the scene at once (start-up, tests).
    bool LoadSceneNow(std::string_view name);
    const std::string& sceneName() const { return m_sceneName; }
    /// Scenes built so far: it moves when one scene has given way to the next (or to a fresh copy of itself).
    uint64_t sceneLoads() const { return m_sceneLoads; }

    /// Runs `fn` with Awake deferred until it returns, so a hierarchy is complete before its components wake.
    void Build(const std::function<void()>& fn);

    // --- services -----------------------------------------------------------------------------------
    /// Engine modules register their service objects; the world does not own them.
    template <class T>
    void Provide(T* service) {
        const size_t slot = serviceSlot<std::remove_cv_t<T>>();
        if (slot >= m_services.size()) m_services.resize(slot + 1, nullptr);
        m_services[slot] = const_cast<std::remove_cv_t<T>*>(service);
    }
    template <class T>
    T* Get() const {
        const size_t slot = serviceSlot<std::remove_cv_t<T>>();
        return slot < m_services.size() ? static_cast<T*>(m_services[slot]) : nullptr;
    }

    // --- frame loop ---------------------------------------------------------------------------------
    /// Adds a hook run in `phase` (engine modules only). Hooks of one phase run in the order added.
    void AddPhaseHook(FramePhase phase, std::function<void()> hook);
    /// Runs one frame: time, then every phase in order, then removal of destroyed objects and scene load.
    void Frame();
    /// Runs one frame with an explicit unscaled delta.
    void Frame(float unscaledDelta);

    // --- application events ---------------------------------------------------------------------------
    /// Delivers OnApplicationQuit to every active component, once per process (later calls do nothing).
    void NotifyApplicationQuit();
    void NotifyApplicationFocus(bool focused);
    void RequestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    /// Callback counts for benchmarks and tests.
    size_t objectCount() const { return m_objects.size(); }
    size_t componentCount() const { return m_components.size(); }
    /// Objects and components made since the world began; never goes down. With the two counts above, a
    /// frame that made nothing and removed nothing leaves all three as they were.
    uint64_t madeCount() const { return m_made; }

    // Internal: called by GameObject and Component.
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object, bool nowActive);
    void OnComponentEnabledChanged(Component& component);

private:
    // Each service type gets a slot number the first time any world names it: a look-up, done many times a
    // frame, is an index.
    static size_t nextServiceSlot() {
        static size_t next = 0;
        return next++;
    }
    template <class T>
    static size_t serviceSlot() {
        static const size_t slot = nextServiceSlot();
        return slot;
    }

    void runFrame();
    void runHooks(FramePhase phase);
    void awaken(Component& c);
    void enable(Component& c);
    void disable(Component& c);
    void markDestroyed(GameObject& o);
    void removeDestroyed();
    void removeObject(GameObject* o);
    void unloadScene();
    GameObject* find(std::string_view nameOrPath, bool includeInactive) const;

    Time m_time;
    RandomStreams m_random;
    ObjectTable m_table;
    RenderSettings m_renderSettings;
    RoutineScheduler m_routines{m_time};
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_components;  // every live component, in creation order
    std::vector<Component*> m_updating;      // those of them with an Update, in the same order
    std::vector<Component*> m_lateUpdating;  // those with a LateUpdate
    std::vector<Component*> m_startQueue;
    std::vector<Component*> m_starting;  // the queue being started this frame
    std::vector<Component*> m_pendingAwake;  // inside Build
    int m_buildDepth = 0;
    bool m_anyDestroyed = false;
    uint64_t m_made = 0;
    std::vector<Component*> m_dying;  // removeDestroyed's list, kept for its capacity
    struct Delayed {
        double when;
        Ref<GameObject> object;
        Ref<Component> component;
    };
    std::vector<Delayed> m_delayed;
    std::map<std::string, TemplateBuilder, std::less<>> m_templates;
    std::map<std::string, SceneBuilder, std::less<>> m_scenes;
    std::string m_sceneName;
    std::string m_pendingScene;
    uint64_t m_sceneLoads = 0;
    std::vector<void*> m_services;  // by serviceSlot
    std::vector<std::function<void()>> m_hooks[int(FramePhase::EndOfFrame) + 1];
    bool m_quitRequested = false;
    bool m_quitNotified = false;
};


}  // namespace ff
