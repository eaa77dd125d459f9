#pragma once
// Weak handles: a slot in the world's object table plus the generation the slot had when the handle was made.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace ff {

class Object;

/// The table every GameObject and Component is registered in. A slot's generation grows each time the
/// object in it is removed, so a handle to a removed object reads as null from then on.
class ObjectTable {
public:
    struct Handle {
        uint32_t slot = 0;
        uint32_t generation = 0;
    };

    Handle Register(Object* object);
    void Unregister(Handle handle);
    Object* Resolve(Handle handle) const {
        if (handle.slot >= m_entries.size()) return nullptr;
        const Entry& e = m_entries[handle.slot];
        return e.generation == handle.generation ? e.object : nullptr;
    }

private:
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_free;
};

/// Base of everything a Ref can point at.
class Object {
public:
    virtual ~Object() = default;
    ObjectTable::Handle handle() const { return m_handle; }
    const ObjectTable* table() const { return m_table; }

protected:
    friend class World;
    ObjectTable* m_table = nullptr;
    ObjectTable::Handle m_handle{};
};

/// Weak handle to a GameObject or Component. Reads as null once the object has been removed from the world
/// (at the end of the frame in which it was destroyed). Cheap to copy; never owns.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, like a pointer
        if (object) {
            m_table = object->table();
            m_handle = object->handle();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (!m_table) return nullptr;
        return static_cast<T*>(m_table->Resolve(m_handle));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { m_table = nullptr; }

private:
    const ObjectTable* m_table = nullptr;
    ObjectTable::Handle m_handle{};
};

}  // namespace ff
