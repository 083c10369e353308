// A named thing in a scene: tag, layer, active flag, a Transform and its components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace moorwake::engine {

// Holds an object's identity, its Transform and its components, which it owns. Components enter
// through AddComponent or AddComponentWith, both ending in Attach, which links them to this object
// and starts their lifecycle. The typed lookups search this object, its descendants or its
// ancestors through the Transform links, and skip destroyed components.
class World;

class GameObject {
  public:
    GameObject(World& world, std::string name, int sceneHandle);
    ~GameObject();
    // Components and the Transform refer back to this object, so it must not be copied.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return owner; }
    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }

    std::string name;
    std::string tag = "Untagged";
    // Layer number as in Layers.h; 0 is Default.
    int layer = 0;

    bool ActiveSelf() const { return activeSelf; }
    // Active itself and under active parents; kept up to date by SetActive and Transform::SetParent, so the
    // frame loop reads a flag rather than walking up the parents for every component at every step.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);
    bool IsDestroyed() const { return destroyRequested; }
    int SceneHandle() const { return sceneHandle; }

    Ref<GameObject> SelfRef() { return Ref<GameObject>(this, token); }

    // Adds a component; Awake and OnEnable run at once when the object is active.
    template <typename T, typename... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move; the component stays at the same heap address once the list owns
        // it.
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Adds a component whose fields are set before Awake runs, as a scene file would set them.
    template <typename T, typename Setup> T& AddComponentWith(Setup&& setup) {
        auto component = std::make_unique<T>();
        T& ref = *component;
        // The owner is still null here, so setup may assign fields but must not call world(),
        // transform() or SetEnabled with a changed value.
        setup(ref);
        Attach(std::move(component));
        return ref;
    }
    template <typename T> T* GetComponent() const {
        for (const auto& c : components) {
            // Matches T and types derived from it; the earliest attached match wins.
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) return t;
        }
        return nullptr;
    }
    Component* GetComponent(std::type_index type) const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        // Depth first, starting with this object. Each level checks its own active state, so an
        // inactive object is passed over unless includeInactive is set.
        if (auto* t = GetComponent<T>(); t != nullptr && (includeInactive || ActiveInHierarchy())) return t;
        for (Transform* child : xform.Children()) {
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T> T* GetComponentInParent() const {
        // Starts at this object and ignores the active state; the nearest match wins.
        for (const Transform* t = &xform; t != nullptr; t = t->Parent()) {
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  private:
    friend class World;
    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool nowActive);
    friend class Transform;
    // Recomputes the cached flag of this object and everything under it from the parents' flags.
    void RefreshActiveInHierarchy();

    World& owner;
    Transform xform;
    LifeToken token = std::make_shared<const bool>(true);
    std::vector<std::unique_ptr<Component>> components;
    int sceneHandle;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyRequested = false;
};

} // namespace moorwake::engine
