/*
 * Makes a scene's objects, wakes their components, runs the frame loop and takes destroyed objects
 * away again. A component enters through OnComponentAttached, passes through awaken and enable
 * into the start queue, and gets its updates once runFrame has started it. While Build is running,
 * waking is put off, so a template or scene is whole before its Awakes run. Destruction has two
 * stages: marking sets flags and stops routines, and removeDestroyed later runs callbacks, clears
 * the raw-pointer lists and frees the memory. A scene asked for with LoadScene is loaded at the
 * end of runFrame.
 */
#include "platform/scene/World.h"

#include <algorithm>

namespace ff {

World::World() = default;

World::~World() {
    // no teardown callbacks at process end: objects simply go, routines first (their locals may point at them)
    m_routines.Clear();
}

// --- objects ------------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *object;
    o.m_table = &m_table;
    o.m_handle = m_table.Register(&o);
    m_objects.push_back(std::move(object));
    ++m_made;
    RoutineScheduler::TopUpFrames();  // what is made will start routines: their frames are taken now
    if (parent) {
        // Linked by hand rather than through SetParent: a new transform starts out dirty and
        // marked, so there is no cached pose to invalidate. The object's own active flag starts
        // true, so its state in the hierarchy is simply the parent's.
        o.m_transform.m_parent = parent;
        parent->m_children.push_back(&o.m_transform);
        o.m_activeInHierarchy = parent->gameObject().activeInHierarchy();
    }
    return o;
}

// Needs c.m_gameObject and the callback bits to be set already. The update lists are filled in
// attach order, which is therefore the order of Update and LateUpdate.
void World::OnComponentAttached(Component& c) {
    c.m_table = &m_table;
    c.m_handle = m_table.Register(&c);
    m_components.push_back(&c);
    if (c.m_frameCallbacks & Component::FRAME_UPDATE) m_updating.push_back(&c);
    if (c.m_frameCallbacks & Component::FRAME_LATE_UPDATE) m_lateUpdating.push_back(&c);
    ++m_made;
    if (!c.m_gameObject->activeInHierarchy()) return;  // wakes when the object first becomes active
    if (m_buildDepth > 0) {
        m_pendingAwake.push_back(&c);
    } else {
        awaken(c);
    }
}

void World::awaken(Component& c) {
    if (c.m_destroyed) return;
    if (!c.m_awoken) {
        // Set before the call, so an Awake that switches its own object off and on does not run a
        // second time.
        c.m_awoken = true;
        c.Awake();
    }
    // Checked again because Awake may have disabled, deactivated or destroyed the component.
    if (c.m_enabled && c.m_gameObject->activeInHierarchy() && !c.m_destroyed) enable(c);
}

// m_enabledCalled pairs the callbacks: OnEnable and OnDisable alternate however often the state is
// reported. m_startQueued keeps a component that is toggled before its first frame from being
// queued twice.
void World::enable(Component& c) {
    if (c.m_enabledCalled) return;
    c.m_enabledCalled = true;
    c.OnEnable();
    if (!c.m_started && !c.m_startQueued) {
        c.m_startQueued = true;
        m_startQueue.push_back(&c);
    }
}

void World::disable(Component& c) {
    if (!c.m_enabledCalled) return;
    c.m_enabledCalled = false;
    c.OnDisable();
}

void World::OnActiveChanged(GameObject& object, bool nowActive) {
    // index loop: callbacks may add components to this object
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        // The reference survives growth of the list, because the list holds owning pointers and
        // the component itself does not move.
        Component& c = *object.m_components[i];
        if (c.m_destroyed) continue;
        if (nowActive) {
            if (m_buildDepth > 0 && !c.m_awoken) {
                // May queue a component that OnComponentAttached has queued already, when a
                // builder switches its object off and on. The second awaken then finds both flags
                // set and does nothing.
                m_pendingAwake.push_back(&c);
            } else {
                awaken(c);
            }
        } else {
            disable(c);
            c.StopAllRoutines();
        }
    }
}

void World::OnComponentEnabledChanged(Component& c) {
    // A component that has not woken needs nothing here, as awaken reads m_enabled itself. Unlike
    // deactivating the object, disabling leaves the routines running.
    if (!c.m_awoken || c.m_destroyed) return;
    if (c.m_enabled && c.m_gameObject->activeInHierarchy()) {
        enable(c);
    } else {
        disable(c);
    }
}

void World::markDestroyed(GameObject& o) {
    if (o.m_destroyed) return;
    o.m_destroyed = true;
    m_anyDestroyed = true;
    for (auto& c : o.m_components) {
        if (c->m_destroyed) continue;
        c->m_destroyed = true;
        c->StopAllRoutines();
    }
    for (Transform* child : o.m_transform.children()) markDestroyed(child->gameObject());
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->m_destroyed) return;
    if (delaySeconds > 0.0f) {
        // The entry refers to its target weakly, so a target removed earlier just reads as null
        // when the time comes. With time at 10 and a delay of 2.5, the object goes at the end of
        // the first frame whose time is at least 12.5.
        m_delayed.push_back({m_time.time() + delaySeconds, object, nullptr});
        return;
    }
    markDestroyed(*object);
}

void World::Destroy(Component* component, float delaySeconds) {
    if (!component || component->m_destroyed) return;
    if (delaySeconds > 0.0f) {
        m_delayed.push_back({m_time.time() + delaySeconds, nullptr, component});
        return;
    }
    component->m_destroyed = true;
    component->StopAllRoutines();
    m_anyDestroyed = true;
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    markDestroyed(*object);
    // Removes everything marked so far, not just this object.
    removeDestroyed();
}

void World::DontDestroyOnLoad(GameObject& object) { object.m_transform.root()->gameObject().m_persistent = true; }

void World::removeDestroyed() {
    // OnDestroy may destroy more: repeat until nothing is left marked
    while (m_anyDestroyed) {
        m_anyDestroyed = false;
        // the list keeps its capacity between frames; an OnDestroy that empties the world again takes a fresh one
        std::vector<Component*> dying = std::move(m_dying);
        dying.clear();
        for (Component* c : m_components) {
            if (c->m_destroyed) dying.push_back(c);
        }
        for (Component* c : dying) {
            // Gives OnDisable before OnDestroy. A component that never woke gets neither.
            disable(*c);
            if (c->m_awoken) c->OnDestroy();
            c->StopAllRoutines();  // OnDestroy may have started one
        }
        std::erase_if(m_components, [](Component* c) { return c->m_destroyed; });
        // These lists hold raw pointers, so they must drop the destroyed components before the
        // owners free them below. The order of the rest is kept.
        std::erase_if(m_updating, [](Component* c) { return c->m_destroyed; });
        std::erase_if(m_lateUpdating, [](Component* c) { return c->m_destroyed; });
        std::erase_if(m_startQueue, [](Component* c) { return c->m_destroyed; });
        std::erase_if(m_pendingAwake, [](Component* c) { return c->m_destroyed; });

        // components removed from live objects
        for (Component* c : dying) {
            GameObject& o = *c->m_gameObject;
            // Left for the pass below, which unregisters and frees the components together with
            // their object.
            if (o.m_destroyed) continue;
            m_table.Unregister(c->m_handle);
            std::erase_if(o.m_components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        // whole objects: detach the top of each destroyed tree from its live parent, then free them all
        for (auto& o : m_objects) {
            if (!o->m_destroyed) continue;
            Transform* parent = o->m_transform.parent();
            // A destroyed child of a destroyed parent needs no detaching, since the parent's child
            // list goes too.
            if (parent && !parent->gameObject().m_destroyed) {
                parent->detachChild(&o->m_transform);
                o->m_transform.m_parent = nullptr;
            }
            for (auto& c : o->m_components) m_table.Unregister(c->m_handle);
            m_table.Unregister(o->m_handle);
        }
        std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& o) { return o->m_destroyed; });
        m_dying = std::move(dying);
    }
}

// --- look-up --------------------------------------------------------------------------------------

GameObject* World::find(std::string_view nameOrPath, bool includeInactive) const {
    // A leading slash limits the first name to root objects. "/Arm/Spoon" becomes "Arm/Spoon" with
    // the slash at 3, so a root named "Arm" is sought and its Transform::Find gets "Spoon".
    // Without a slash the whole text is the name.
    const bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    const size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& o : m_objects) {
        if (o->m_destroyed || o->m_name != first) continue;
        if (rooted && o->m_transform.parent()) continue;
        GameObject* hit = o.get();
        if (slash != std::string_view::npos) {
            Transform* t = o->m_transform.Find(nameOrPath.substr(slash + 1));
            hit = t ? &t->gameObject() : nullptr;
        }
        // A miss or an inactive hit moves on to the next object with the same first name, so among
        // several matches the earliest made wins.
        if (hit && (includeInactive || hit->activeInHierarchy())) return hit;
    }
    return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath) const { return find(nameOrPath, false); }

GameObject* World::FindIncludingInactive(std::string_view nameOrPath) const { return find(nameOrPath, true); }

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : m_objects) {
        if (!o->m_transform.parent() && !o->m_destroyed) out.push_back(o.get());
    }
    return out;
}

// --- templates and scenes ----------------------------------------------------------------------------

void World::RegisterTemplate(std::string name, TemplateBuilder builder) { m_templates[std::move(name)] = std::move(builder); }

bool World::HasTemplate(std::string_view name) const { return m_templates.find(name) != m_templates.end(); }

std::vector<std::string> World::TemplateNames() const {
    std::vector<std::string> names;
    names.reserve(m_templates.size());
    for (const auto& entry : m_templates) names.push_back(entry.first);
    return names;
}

void World::Build(const std::function<void()>& fn) {
    ++m_buildDepth;
    fn();
    // Only the outermost Build wakes components; an Instantiate inside a scene builder leaves its
    // own to the scene.
    if (--m_buildDepth > 0) return;
    while (!m_pendingAwake.empty()) {
        std::vector<Component*> batch;
        // Swapped out because an Awake may itself instantiate. That inner Build then wakes just
        // its own components before it returns, and the rest of this batch follows.
        batch.swap(m_pendingAwake);
        for (Component* c : batch) {
            // A component skipped here wakes through OnActiveChanged when its object becomes
            // active.
            if (c->m_gameObject->activeInHierarchy()) awaken(*c);
        }
    }
}

GameObject* World::Instantiate(std::string_view templateName, Vec3 position, Quat rotation, Transform* parent) {
    auto it = m_templates.find(templateName);
    if (it == m_templates.end()) {
        LogWarning("no template named \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    GameObject* root = nullptr;
    Build([&] {
        root = it->second(*this);
        if (!root) return;
        // Parented first without keeping the world pose, then placed, so position and rotation are
        // world values even under a parent. The local scale stays as built and is multiplied by
        // the parent's.
        if (parent) root->transform().SetParent(parent, false);
        root->transform().SetPositionAndRotation(position, rotation);
    });
    return root;
}

void World::RegisterScene(std::string name, SceneBuilder builder) { m_scenes[std::move(name)] = std::move(builder); }

bool World::HasScene(std::string_view name) const { return m_scenes.find(name) != m_scenes.end(); }

void World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        LogWarning("no scene named \"" + std::string(name) + "\"");
        return;
    }
    // A later request in the same frame replaces this one; an unknown name leaves it standing.
    m_pendingScene = std::string(name);
}

void World::unloadScene() {
    for (const auto& o : m_objects) {
        // Looking at roots is enough: markDestroyed takes their children along, and
        // DontDestroyOnLoad flags the root.
        if (!o->m_transform.parent() && !o->m_persistent) markDestroyed(*o);
    }
    removeDestroyed();
}

bool World::LoadSceneNow(std::string_view name) {
    auto it = m_scenes.find(name);
    if (it == m_scenes.end()) {
        LogWarning("no scene named \"" + std::string(name) + "\"");
        return false;
    }
    unloadScene();
    // Reset before building, so the builder starts from default lighting and nothing carries over
    // from the last scene.
    m_renderSettings = RenderSettings{};
    m_sceneName = std::string(name);
    Build([&] { it->second(*this); });
    ++m_sceneLoads;
    return true;
}

// --- frame loop --------------------------------------------------------------------------------------

void World::AddPhaseHook(FramePhase phase, std::function<void()> hook) { m_hooks[int(phase)].push_back(std::move(hook)); }

void World::runHooks(FramePhase phase) {
    auto& hooks = m_hooks[int(phase)];
    for (size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

void World::Frame() {
    m_time.BeginFrame();
    runFrame();
}

void World::Frame(float unscaledDelta) {
    m_time.BeginFrame(unscaledDelta);
    runFrame();
}

void World::runFrame() {
    runHooks(FramePhase::Input);
    runHooks(FramePhase::Physics);

    // Start runs before the first Update; components created from here on start next frame
    if (!m_startQueue.empty()) {
        std::vector<Component*>& starting = m_starting;  // both lists keep their room from frame to frame
        // A component enabled by one of these Starts lands in the emptied queue and waits for the
        // next frame.
        starting.swap(m_startQueue);
        for (Component* c : starting) {
            // Cleared even when the component is then skipped, so that enabling it later can queue
            // it again.
            c->m_startQueued = false;
            if (c->m_destroyed || c->m_started || !c->isActiveAndEnabled()) continue;
            c->m_started = true;
            c->Start();
        }
        starting.clear();
    }
    // Fixed before the loop, so components added by an Update are not visited in this pass. The
    // LateUpdate pass does reach them, but m_started is still false there.
    const size_t count = m_updating.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_updating[i];
        if (c->m_started && c->m_enabledCalled && !c->m_destroyed) c->Update();
    }
    runHooks(FramePhase::Update);

    m_routines.Step();
    runHooks(FramePhase::Routines);

    runHooks(FramePhase::Animation);

    const size_t lateCount = m_lateUpdating.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* c = m_lateUpdating[i];
        if (c->m_started && c->m_enabledCalled && !c->m_destroyed) c->LateUpdate();
    }
    runHooks(FramePhase::LateUpdate);

    runHooks(FramePhase::Render);
    runHooks(FramePhase::Present);
    runHooks(FramePhase::EndOfFrame);

    // delayed destruction runs on scaled game time
    if (!m_delayed.empty()) {
        const double now = m_time.time();
        for (size_t i = 0; i < m_delayed.size();) {
            if (m_delayed[i].when <= now) {
                if (GameObject* o = m_delayed[i].object.get()) Destroy(o);
                if (Component* c = m_delayed[i].component.get()) Destroy(c);
                // The last entry fills the gap and i stays put, so the moved entry is tested next.
                // Removing entry 0 of three puts entry 2 at index 0.
                m_delayed[i] = m_delayed.back();
                m_delayed.pop_back();
            } else {
                ++i;
            }
        }
    }
    removeDestroyed();

    if (!m_pendingScene.empty()) {
        const std::string next = std::move(m_pendingScene);
        // Emptied before loading, so a LoadScene called from the new scene's Awake is kept for the
        // next frame.
        m_pendingScene.clear();
        LoadSceneNow(next);
    }
}

// --- application events ---------------------------------------------------------------------------

void World::NotifyApplicationQuit() {
    if (m_quitNotified) return;
    m_quitNotified = true;
    // Works on a copy, because a callback may add components and so reallocate the list.
    const std::vector<Component*> all = m_components;
    for (Component* c : all) {
        if (c->m_awoken && !c->m_destroyed && c->m_gameObject->activeInHierarchy()) c->OnApplicationQuit();
    }
}

void World::NotifyApplicationFocus(bool focused) {
    const std::vector<Component*> all = m_components;
    for (Component* c : all) {
        if (c->m_awoken && !c->m_destroyed && c->m_gameObject->activeInHierarchy()) c->OnApplicationFocus(focused);
    }
}

}  // namespace ff
