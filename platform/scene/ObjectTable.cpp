/*
 * Hands out slots for live objects, reusing the last freed slot before growing the table.
 */
#include "platform/scene/Ref.h"

namespace ff {

ObjectTable::Handle ObjectTable::Register(Object* object) {
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = uint32_t(m_entries.size());
        m_entries.emplace_back();
    }
    m_entries[slot].object = object;
    return {slot, m_entries[slot].generation};
}

void ObjectTable::Unregister(Handle handle) {
    if (handle.slot >= m_entries.size()) return;
    Entry& e = m_entries[handle.slot];
    // A stale or repeated handle must not free the slot twice.
    if (e.generation != handle.generation) return;
    e.object = nullptr;
    // After this {3, 1} no longer resolves, and slot 3's next object gets {3, 2}.
    ++e.generation;
    m_free.push_back(handle.slot);
}

}  // namespace ff
