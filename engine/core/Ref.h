// Weak handles to engine objects: a Ref reads as empty once its target has been destroyed.
#pragma once

#include <memory>

namespace moorwake::engine {

// Every engine object owns one of these; destroying the object resets it, which expires all Refs.
using LifeToken = std::shared_ptr<const bool>;

template <typename T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, const LifeToken& token) : target(target), token(token) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : target(other.Raw()), token(other.Token()) {}

    T* Get() const { return token.expired() ? nullptr : target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    void Reset() {
        target = nullptr;
        token.reset();
    }

    T* Raw() const { return target; }
    const std::weak_ptr<const bool>& Token() const { return token; }

  private:
    T* target = nullptr;
    std::weak_ptr<const bool> token;
};

} // namespace moorwake::engine
