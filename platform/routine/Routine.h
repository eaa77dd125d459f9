#pragma once
// Frame routines on C++20 coroutines.
//
//   Routine CoBlink(Sprite& s) {
//       for (int i = 0; i < 3; ++i) { s.Show(!s.shown()); co_await Seconds{0.5f}; }
//   }
//   StartRoutine(CoBlink(sprite));
//
// Semantics (the game relies on every line):
// - Starting a routine runs its first step at once, inside the start call, up to its first wait.
// - `co_await NextFrame{}` resumes in the routine phase of the next frame.
// - `co_await Seconds{t}` resumes in the first later frame whose scaled game time is at least the time at the
//   wait plus t; `Seconds{0}` therefore waits exactly one frame. `RealSeconds{t}` does the same on
//   unscaled real time.
// - `co_await handle` (a RoutineHandle) waits until that routine finishes or is stopped; the waiter resumes in
//   the same frame, right after the other routine's last step. A routine that has already finished does
//   not make the waiter wait at all.
// - `co_await CoOther()` starts CoOther as a nested routine of the same owner and waits for it; stopping the
//   outer routine stops the nested one too.
// - The owner can stop one routine or all of its routines; a routine stopped while it runs (it stopped
//   itself) goes on to its next wait and ends there. Destroying or deactivating the owner stops them all.
// - A stopped routine never resumes; its locals are destroyed at a safe point of the frame.

#include "platform/routine/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace ff {

class RoutineScheduler;

/// A routine's handle: tells whether it still runs, and can be awaited or stopped. Copyable; never owns.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    bool valid() const { return m_scheduler != nullptr; }
    explicit operator bool() const { return IsRunning(); }

    bool await_ready() const noexcept { return !IsRunning(); }
    template <class Promise>
    void await_suspend(co::coroutine_handle<Promise> waiter) const {
        waitOn(waiter.promise().slot);
    }
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    void waitOn(uint32_t waiterSlot) const;
    RoutineHandle(RoutineScheduler* s, uint32_t slot, uint32_t generation)
        : m_scheduler(s), m_slot(slot), m_generation(generation) {}
    RoutineScheduler* m_scheduler = nullptr;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

/// The return type of a frame routine. Does nothing until it is started (StartRoutine or co_await).
class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        /// Coroutine frames come from per-size free lists, so starting a routine in a running game reuses a
        /// frame a finished one left rather than calling the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    // Awaiting a routine object starts it nested in the awaiting routine and waits for it.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(co::coroutine_handle<promise_type> waiter);
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(co::coroutine_handle<promise_type> h) : m_handle(h) {}
    co::coroutine_handle<promise_type> release() { return std::exchange(m_handle, nullptr); }
    co::coroutine_handle<promise_type> m_handle;
};

/// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of scaled game time have passed (at least one frame later).
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of unscaled time have passed (at least one frame later).
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Resume in the first later frame in which `condition` holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

}  // namespace ff
