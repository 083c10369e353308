// Routines: C++20 coroutines owned by a component, resumed by the World in a fixed place of the frame.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace moorwake::engine {

class World;

// What a suspended routine waits for; the scheduler checks it in the frame phase that matches.
enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, GameSeconds, RealSeconds, Until, Child };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double deadline = 0.0;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;
        World* world = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Handle Release() { return std::exchange(handle, {}); }
    bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a routine runs it as a child: the parent resumes once the child has finished.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    void await_suspend(Handle parent) {
        auto& p = parent.promise();
        p.wait = WaitKind::Child;
        p.child = Release();
        p.child.promise().parent = parent;
        p.child.promise().world = p.world;
    }
    void await_resume() const noexcept {}

  private:
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
double GameNow(const World& world);
double RealNow(const World& world);
} // namespace detail

struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().wait = WaitKind::NextFrame; }
};
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().wait = WaitKind::EndOfFrame; }
};
struct NextFixedStep : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().wait = WaitKind::FixedStep; }
};
// Game-time wait (scaled). The object can be made once and awaited again: each await starts a new wait.
struct WaitSeconds : detail::WaitBase {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::GameSeconds;
        h.promise().deadline = detail::GameNow(*h.promise().world) + seconds;
    }
};
// Real-time wait (unscaled).
struct WaitRealSeconds : detail::WaitBase {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().deadline = detail::RealNow(*h.promise().world) + seconds;
    }
};
// Checked once per frame after Update; does not suspend when already true.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::Until;
        h.promise().condition = condition;
    }
    void await_resume() const noexcept {}
};
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

} // namespace moorwake::engine
