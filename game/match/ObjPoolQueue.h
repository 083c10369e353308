// One pool: a first-in-first-out queue of inactive copies of a template component, growing by one when empty.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <deque>
#include <functional>

namespace moorwake::game {

template <typename T> class ObjPoolQueue {
  public:
    using Factory = std::function<T&()>; // makes a fresh, inactive copy under the pool owner

    void Init(Factory make, int count) {
        factory = std::move(make);
        for (int i = 0; i < count; ++i)
            Enqueue(factory());
    }
    bool Valid() const { return static_cast<bool>(factory); }
    // A queued copy, or a fresh one when the queue is empty.
    T* Dequeue() {
        while (!queue.empty()) {
            T* t = queue.front().Get();
            queue.pop_front();
            if (t != nullptr && !t->IsDestroyed()) return t;
        }
        if (!factory) return nullptr;
        ++madeBeyondStart;
        return &factory();
    }
    // False when it was already queued, so a copy never sits in the queue twice.
    bool Enqueue(T& t) {
        if (Contains(t)) return false;
        t.gameObject().SetActive(false);
        queue.push_back(t.template SelfRef<T>());
        return true;
    }
    bool Contains(const T& t) const {
        return std::any_of(queue.begin(), queue.end(),
                           [&](const engine::Ref<T>& r) { return r.Get() == &t; });
    }
    size_t Count() const { return queue.size(); }
    int MadeBeyondStart() const { return madeBeyondStart; }

  private:
    Factory factory;
    std::deque<engine::Ref<T>> queue;
    int madeBeyondStart = 0;
};

} // namespace moorwake::game
