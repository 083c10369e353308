// Base of every behaviour attached to a GameObject, with the lifecycle the World drives.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace moorwake::engine {

class GameObject;
class Transform;
class World;

class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed; }

    template <typename T> Ref<T> SelfRef() { return Ref<T>(static_cast<T*>(this), token); }
    const LifeToken& Token() const { return token; }

    // Routines stop when the component is disabled or destroyed.
    uint64_t StartRoutine(Routine routine);
    void StopRoutine(uint64_t id);
    void StopAllRoutines();
    // Calls an operation registered for this component's type, by name, after a game-time delay.
    void Invoke(std::string name, float delaySeconds);

    // Lifecycle entry points; Start runs once, before the component's first FixedUpdate or Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty steps mark themselves on their first call, so the frame loop stops calling them.
    virtual void FixedUpdate() { noFixedUpdate = true; }
    virtual void Update() { noUpdate = true; }
    virtual void LateUpdate() { noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner = nullptr;
    LifeToken token = std::make_shared<const bool>(true);
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enableCalled = false; // OnEnable ran without a matching OnDisable
    bool destroyed = false;
    bool noFixedUpdate = false;
    bool noUpdate = false;
    bool noLateUpdate = false;
};

} // namespace moorwake::engine
