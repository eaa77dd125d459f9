#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <span>
#include <utility>

#include "platform/time/Time.h"

#include <cstdio>
#include <exception>

namespace ff {

// --- awaitables ----------------------------------------------------------------

void Routine::promise_type::FinalAwaiter::await_suspend(co::coroutine_handle<promise_type> h) noexcept {
    h.promise().scheduler->OnFinished(h.promise().slot);
}

void Routine::promise_type::unhandled_exception() {
    // game code does not throw; a routine that does is a programming error
    std::fputs("fatal: exception escaped a frame routine\n", stderr);
    std::terminate();
}

bool Routine::await_suspend(co::coroutine_handle<promise_type> waiter) {
    return waiter.promise().scheduler->StartNested(release(), waiter.promise().slot);
}

void NextFrame::await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
    h.promise().scheduler->SetWait(h.promise().slot, RoutineScheduler::WaitKind::Frame, 0.0);
}

void Seconds::await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
    h.promise().scheduler->SetWait(h.promise().slot, RoutineScheduler::WaitKind::GameTime, seconds);
}

void RealSeconds::await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
    h.promise().scheduler->SetWait(h.promise().slot, RoutineScheduler::WaitKind::RealTime, seconds);
}

void WaitUntil::await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
    h.promise().scheduler->SetWaitPredicate(h.promise().slot, condition);
}

bool RoutineHandle::IsRunning() const { return m_scheduler && m_scheduler->IsRunning(*this); }

void RoutineHandle::waitOn(uint32_t waiterSlot) const {
    m_scheduler->WaitOnRoutine(waiterSlot, m_slot, m_generation);
}

// --- coroutine frames ------------------------------------------------------------------------------

namespace {

// Free frames by size class (64-byte steps up to 4 KB), each list capped so a burst of routines does not
// pin its memory for good. Per thread: a frame freed on another thread simply joins that thread's lists.
// Sanitizer builds keep the plain heap, so a frame used after its routine ended is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOL_FRAMES = false;
#else
constexpr bool POOL_FRAMES = true;
#endif
constexpr size_t FRAME_STEP = 64;
constexpr size_t FRAME_CLASSES = 64;
constexpr size_t FRAMES_KEPT_PER_CLASS = 256;
// what a top-up leaves spare in a class: a few, and half as many again as are in use
constexpr size_t SPARE_FRAMES_MIN = 4;
constexpr size_t SPARE_FRAMES_DIVISOR = 2;

struct FramePool {
    struct Free {
        Free* next;
    };
    Free* lists[FRAME_CLASSES] = {};
    size_t counts[FRAME_CLASSES] = {};
    size_t live[FRAME_CLASSES] = {};  // frames of the class handed out and not yet returned
    bool used[FRAME_CLASSES] = {};    // the class has had a frame: a top-up keeps spares in it
};

// no destructor on purpose: a routine ended during exit, after this thread's storage is gone, must still
// find valid lists (what is kept is at most a few hundred KB, returned with the process)
constinit thread_local FramePool t_frames;

size_t FrameClass(size_t size) { return (size + FRAME_STEP - 1) / FRAME_STEP; }

void PushFree(FramePool& pool, size_t c, void* p) {
    auto* f = static_cast<FramePool::Free*>(p);
    f->next = pool.lists[c];
    pool.lists[c] = f;
    ++pool.counts[c];
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const size_t c = FrameClass(size);
    if (!POOL_FRAMES || c >= FRAME_CLASSES) return ::operator new(size);
    FramePool& pool = t_frames;
    pool.used[c] = true;
    ++pool.live[c];
    if (FramePool::Free* f = pool.lists[c]) {
        pool.lists[c] = f->next;
        --pool.counts[c];
        return f;
    }
    return ::operator new(c * FRAME_STEP);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const size_t c = FrameClass(size);
    if (!POOL_FRAMES || c >= FRAME_CLASSES) {
        ::operator delete(p);
        return;
    }
    FramePool& pool = t_frames;
    if (pool.live[c] > 0) --pool.live[c];  // a frame made on another thread was not counted here
    if (pool.counts[c] >= FRAMES_KEPT_PER_CLASS) {
        ::operator delete(p);
        return;
    }
    PushFree(pool, c, p);
}

void RoutineScheduler::TopUpFrames() {
    if (!POOL_FRAMES) return;
    FramePool& pool = t_frames;
    for (size_t c = 1; c < FRAME_CLASSES; ++c) {
        if (!pool.used[c]) continue;
        const size_t spare = std::min(FRAMES_KEPT_PER_CLASS, SPARE_FRAMES_MIN + pool.live[c] / SPARE_FRAMES_DIVISOR);
        while (pool.counts[c] < spare) PushFree(pool, c, ::operator new(c * FRAME_STEP));
    }
}

// --- scheduler -------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const Time& time) : m_time(&time) {
    // slots and their waiter lists are made ahead, so a busy frame that runs more routines than ever
    // before does not allocate; slots are still handed out in the same order
    constexpr uint32_t SLOTS_AHEAD = 512;  // a crowded match runs some 250 at once
    constexpr size_t WAITERS_AHEAD = 4;
    m_tasks.resize(SLOTS_AHEAD);
    for (Task& t : m_tasks) t.waiters.reserve(WAITERS_AHEAD);
    m_free.reserve(SLOTS_AHEAD);
    m_order.reserve(SLOTS_AHEAD);
    m_dead.reserve(SLOTS_AHEAD);
}

RoutineScheduler::~RoutineScheduler() {
    for (Task& t : m_tasks) {
        if (t.alive && t.coroutine) t.coroutine.destroy();
    }
}

uint32_t RoutineScheduler::allocate(co::coroutine_handle<Routine::promise_type> h, const void* owner) {
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = m_slotsUsed++;
        if (slot == m_tasks.size()) m_tasks.emplace_back();
    }
    Task& t = m_tasks[slot];
    const uint32_t generation = t.generation;
    std::vector<uint32_t> waiters = std::move(t.waiters);  // kept with its capacity for the next routine
    waiters.clear();
    t = Task{};
    t.generation = generation;
    t.waiters = std::move(waiters);
    t.coroutine = h;
    t.owner = owner;
    t.alive = true;
    t.startFrame = m_time->frameCount();
    h.promise().scheduler = this;
    h.promise().slot = slot;
    m_order.push_back(slot);
    ++m_running;
    return slot;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    auto h = routine.release();
    if (!h) return {};
    const uint32_t slot = allocate(h, owner);
    const RoutineHandle handle(this, slot, m_tasks[slot].generation);
    resume(slot);
    return handle;
}

bool RoutineScheduler::StartNested(co::coroutine_handle<Routine::promise_type> child, uint32_t parentSlot) {
    if (!child) return false;
    if (m_tasks[parentSlot].stopped) {
        // the parent stopped itself before this wait: it ends here, and the child never starts
        child.destroy();
        return true;
    }
    const uint32_t slot = allocate(child, m_tasks[parentSlot].owner);
    const uint32_t generation = m_tasks[slot].generation;
    m_tasks[slot].parent = parentSlot;
    resume(slot);
    const Task& c = m_tasks[slot];
    if (c.generation != generation || c.finished || c.stopped) return false;  // done in its first step
    WaitOnRoutine(parentSlot, slot, generation);
    return true;
}

void RoutineScheduler::SetWait(uint32_t slot, WaitKind kind, double amount) {
    Task& t = m_tasks[slot];
    t.wait = kind;
    t.startFrame = m_time->frameCount();
    switch (kind) {
    case WaitKind::GameTime: t.until = m_time->time() + amount; break;
    case WaitKind::RealTime: t.until = m_time->realtimeSinceStartup() + amount; break;
    default: t.until = 0.0; break;
    }
}

void RoutineScheduler::SetWaitPredicate(uint32_t slot, std::function<bool()> condition) {
    SetWait(slot, WaitKind::Predicate, 0.0);
    m_tasks[slot].condition = std::move(condition);
}

void RoutineScheduler::WaitOnRoutine(uint32_t waiterSlot, uint32_t targetSlot, uint32_t targetGeneration) {
    SetWait(waiterSlot, WaitKind::Routine, 0.0);
    Task& target = m_tasks[targetSlot];
    if (target.generation != targetGeneration || !target.alive || target.finished || target.stopped) {
        m_tasks[waiterSlot].wait = WaitKind::Ready;
        return;
    }
    target.waiters.push_back(waiterSlot);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.m_slot >= m_tasks.size()) return false;
    const Task& t = m_tasks[handle.m_slot];
    return t.generation == handle.m_generation && t.alive && !t.finished && !t.stopped;
}

bool RoutineScheduler::ready(const Task& t) const {
    const uint64_t frame = m_time->frameCount();
    switch (t.wait) {
    case WaitKind::Frame: return frame > t.startFrame;
    case WaitKind::GameTime: return frame > t.startFrame && m_time->time() >= t.until;
    case WaitKind::RealTime: return frame > t.startFrame && m_time->realtimeSinceStartup() >= t.until;
    case WaitKind::Predicate: return frame > t.startFrame && t.condition();
    case WaitKind::Ready: return true;
    case WaitKind::Routine:
    case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::resume(uint32_t slot) {
    auto h = m_tasks[slot].coroutine;
    m_tasks[slot].running = true;
    m_tasks[slot].wait = WaitKind::None;
    m_tasks[slot].condition = nullptr;
    ++m_depth;
    h.resume();  // may start, stop or finish other routines and grow m_tasks
    --m_depth;
    m_tasks[slot].running = false;
    collect();
}

void RoutineScheduler::OnFinished(uint32_t slot) {
    Task& t = m_tasks[slot];
    if (!t.stopped) {
        --m_running;
        m_dead.push_back(slot);  // a stopped task is queued already
    }
    t.finished = true;
    wakeWaiters(slot, true);
}

void RoutineScheduler::wakeWaiters(uint32_t slot, bool now) {
    // a copy, since a woken routine may start others and move m_tasks; the slot keeps its list's capacity
    constexpr size_t INLINE = 8;
    uint32_t inlineWaiters[INLINE];
    std::vector<uint32_t> spilled;
    std::vector<uint32_t>& own = m_tasks[slot].waiters;
    std::span<const uint32_t> waiters;
    if (own.size() <= INLINE) {
        std::copy(own.begin(), own.end(), inlineWaiters);
        waiters = {inlineWaiters, own.size()};
    } else {
        spilled = own;
        waiters = spilled;
    }
    own.clear();
    for (uint32_t w : waiters) {
        Task& waiter = m_tasks[w];
        if (!waiter.alive || waiter.stopped || waiter.finished || waiter.wait != WaitKind::Routine) continue;
        if (now) {
            resume(w);
        } else {
            waiter.wait = WaitKind::Ready;
        }
    }
}

void RoutineScheduler::stopSlot(uint32_t slot) {
    Task& t = m_tasks[slot];
    if (!t.alive || t.finished || t.stopped) return;
    t.stopped = true;
    --m_running;
    m_dead.push_back(slot);
    for (uint32_t s : m_order) {
        if (m_tasks[s].alive && m_tasks[s].parent == slot) stopSlot(s);
    }
    wakeWaiters(slot, false);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    stopSlot(handle.m_slot);
    collect();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (size_t i = 0; i < m_order.size(); ++i) {
        const uint32_t s = m_order[i];
        if (m_tasks[s].alive && m_tasks[s].owner == owner) stopSlot(s);
    }
    collect();
}

void RoutineScheduler::Clear() {
    for (size_t i = 0; i < m_order.size(); ++i) stopSlot(m_order[i]);
    collect();
}

void RoutineScheduler::Step() {
    ++m_depth;
    const size_t count = m_order.size();  // routines started during the pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        const uint32_t s = m_order[i];
        const Task& t = m_tasks[s];
        if (!t.alive || t.finished || t.stopped || t.running) continue;
        if (ready(t)) resume(s);
    }
    --m_depth;
    collect();
}

void RoutineScheduler::release(uint32_t slot) {
    Task& t = m_tasks[slot];
    if (!t.alive) return;
    auto h = t.coroutine;
    t.coroutine = nullptr;
    t.alive = false;
    t.condition = nullptr;
    t.waiters.clear();
    ++t.generation;
    m_free.push_back(slot);
    if (h) h.destroy();  // runs the routine's local destructors, which may stop other routines
}

void RoutineScheduler::collect() {
    if (m_depth != 0 || m_dead.empty()) return;
    ++m_depth;
    while (!m_dead.empty()) {
        const uint32_t s = m_dead.back();
        m_dead.pop_back();
        release(s);
    }
    --m_depth;
    size_t w = 0;
    for (size_t i = 0; i < m_order.size(); ++i) {
        if (m_tasks[m_order[i]].alive) m_order[w++] = m_order[i];
    }
    m_order.resize(w);
}

}  // namespace ff
