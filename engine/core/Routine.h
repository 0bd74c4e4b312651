#pragma once
// Timed routines: C++20 coroutines owned by a component. A routine is a member function
// returning Routine; it waits with co_await on one of the awaitables below.
//
//   Routine Splash::loadLater() {
//       co_await WaitForSeconds{2.0f};
//       ...
//   }
//
// Keep routines as member functions (or lambdas without captures by reference to locals):
// the coroutine frame outlives the call that started it.
//
// g++ 12 destroys temporaries of a co_await operand twice. Name an awaitable whose
// condition captures anything with a destructor (a shared_ptr, a string) before awaiting it:
//   WaitUntil done{[request] { return request->isDone(); }};
//   co_await done;
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace sky {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Condition };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;                   // Seconds / RealSeconds: the time to wake at
    std::function<bool()> condition;    // Condition: wake when it returns true
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

// Awaitables. Each records what the routine waits for; the scheduler wakes it.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct WaitForSeconds : WaitBase {  // scaled time: never elapses while the time scale is 0
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};
struct WaitForSecondsRealtime : WaitBase {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};
struct WaitForNextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().wait = {WaitKind::NextFrame, 0, {}}; }
};
struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().wait = {WaitKind::EndOfFrame, 0, {}}; }
};
struct WaitForFixedUpdate : WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().wait = {WaitKind::FixedStep, 0, {}}; }
};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const { h.promise().wait = {WaitKind::Condition, 0, condition}; }
    void await_resume() const noexcept {}
};

// A started routine, as seen by its starter: can be stopped and asked whether it is done.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool done() const { return !state_ || *state_; }
    explicit operator bool() const { return bool(state_); }

private:
    friend class Scheduler;
    explicit RoutineHandle(std::shared_ptr<bool> doneFlag, unsigned long id) : state_(std::move(doneFlag)), id_(id) {}
    std::shared_ptr<bool> state_;  // set true when it finished or was stopped
    unsigned long id_ = 0;
public:
    unsigned long id() const { return id_; }
};

}  // namespace sky
