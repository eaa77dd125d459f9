#pragma once
// Owns every running frame routine and resumes them once per frame, in the order they were started.

#include "platform/routine/Routine.h"

#include "platform/routine/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace ff {

class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` on behalf of `owner` (any stable address, usually a Component) and runs its first
    /// step before returning. The handle of a routine that finished in that step is already not running.
    RoutineHandle Start(Routine routine, const void* owner);
    /// Stops a routine; nothing happens for one that has ended. Routines waiting on it resume this frame.
    void Stop(RoutineHandle handle);
    /// Stops every routine `owner` started.
    void StopAll(const void* owner);
    /// Stops every routine of every owner and frees their frames now (the world's teardown).
    void Clear();
    /// Resumes every routine whose wait is over. Routines started during the pass wait for the next frame.
    void Step();

    /// Tops up this thread's spare routine frames: every frame size a routine has used keeps a few spare,
    /// and half as many again as are in use, so the routines of a crowd that has grown start from spares
    /// instead of the heap. Allocates; the world calls it when it makes an object, which allocates anyway.
    static void TopUpFrames();

    bool IsRunning(RoutineHandle handle) const;
    size_t runningCount() const { return m_running; }

    // Used by the awaitables.
    enum class WaitKind : uint8_t { None, Frame, GameTime, RealTime, Predicate, Routine, Ready };
    void SetWait(uint32_t slot, WaitKind kind, double until);
    void SetWaitPredicate(uint32_t slot, std::function<bool()> condition);
    void WaitOnRoutine(uint32_t waiterSlot, uint32_t targetSlot, uint32_t targetGeneration);
    void OnFinished(uint32_t slot);
    bool StartNested(co::coroutine_handle<Routine::promise_type> child, uint32_t parentSlot);

private:
    struct Task {
        co::coroutine_handle<Routine::promise_type> coroutine;
        const void* owner = nullptr;
        uint32_t generation = 1;
        uint32_t parent = UINT32_MAX;  // nested routines end with their parent
        uint64_t startFrame = 0;
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        std::function<bool()> condition;
        std::vector<uint32_t> waiters;
        bool alive = false;
        bool finished = false;
        bool stopped = false;
        bool running = false;
    };

    uint32_t allocate(co::coroutine_handle<Routine::promise_type> h, const void* owner);
    void resume(uint32_t slot);
    bool ready(const Task& t) const;
    void release(uint32_t slot);
    void wakeWaiters(uint32_t slot, bool now);
    void stopSlot(uint32_t slot);
    void collect();

    const Time* m_time;
    std::vector<Task> m_tasks;
    uint32_t m_slotsUsed = 0;  // slots handed out so far; the rest of m_tasks is made ahead
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_order;  // live slots in start order
    std::vector<uint32_t> m_dead;   // stopped or finished slots to release at a safe point
    size_t m_running = 0;
    int m_depth = 0;  // resumes in progress; frames are released only at depth 0
};

}  // namespace ff
