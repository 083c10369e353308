// Multicast events with subscriptions owned by the subscriber: a dropped Subscription is never called again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace moorwake::engine {

// Token of one attached handler; detaches on destruction or Reset(). Move-only.
class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> state, void (*detach)(void*, uint64_t), uint64_t id)
        : state(std::move(state)), detach(detach), id(id) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            state = std::move(other.state);
            detach = other.detach;
            id = other.id;
            other.detach = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (detach != nullptr) {
            if (auto locked = state.lock()) detach(locked.get(), id);
        }
        detach = nullptr;
        state.reset();
    }
    bool Active() const { return detach != nullptr && !state.expired(); }

  private:
    std::weak_ptr<void> state;
    void (*detach)(void*, uint64_t) = nullptr;
    uint64_t id = 0;
};

// Handlers run in the order they were attached. A handler attached while the event fires waits for the
// next Invoke; a handler detached while it fires is not called after its detachment.
template <typename... Args> class Event {
  public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        uint64_t id = ++state->nextId;
        state->slots.push_back({id, std::move(handler)});
        return Subscription(std::weak_ptr<void>(state), &Event::Detach, id);
    }

    void Invoke(Args... args) {
        auto keep = state; // a handler may destroy the event's owner
        ++keep->depth;
        const size_t count = keep->slots.size();
        for (size_t i = 0; i < count && i < keep->slots.size(); ++i) {
            if (keep->slots[i].handler) {
                Handler h = keep->slots[i].handler; // copy: the slot may be cleared during the call
                h(args...);
            }
        }
        if (--keep->depth == 0) keep->Compact();
    }

    size_t HandlerCount() const {
        size_t n = 0;
        for (const auto& s : state->slots)
            n += s.handler ? 1 : 0;
        return n;
    }
    void Clear() {
        for (auto& s : state->slots)
            s.handler = nullptr;
        if (state->depth == 0) state->Compact();
    }

  private:
    struct Slot {
        uint64_t id;
        Handler handler;
    };
    struct State {
        std::vector<Slot> slots;
        uint64_t nextId = 0;
        int depth = 0;
        void Compact() {
            std::erase_if(slots, [](const Slot& s) { return !s.handler; });
        }
    };

    static void Detach(void* raw, uint64_t id) {
        auto* st = static_cast<State*>(raw);
        for (auto& s : st->slots) {
            if (s.id == id) s.handler = nullptr;
        }
        if (st->depth == 0) st->Compact();
    }

    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace moorwake::engine
