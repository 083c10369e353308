// Component attachment and activation of GameObjects.
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace moorwake::engine {

// Drives component callbacks from the active state of the hierarchy. An object counts as active
// only if it and all its ancestors have activeSelf set. Attach and PropagateActive both wake
// components from that state, using awoken to run Awake once and enableCalled to know which
// components need disabling through the World.
GameObject::GameObject(World& world, std::string objectName, int scene)
    : name(std::move(objectName)), owner(world), xform(*this), sceneHandle(scene) {}

GameObject::~GameObject() {
    if (xform.parent != nullptr) std::erase(xform.parent->children, &xform);
    for (Transform* child : xform.children) {
        child->parent = nullptr; // a root now: active as itself
        child->gameObject().RefreshActiveInHierarchy();
    }
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = xform.Parent();
    activeInHierarchy = activeSelf && (parent == nullptr || parent->gameObject().activeInHierarchy);
    for (Transform* child : xform.children)
        child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    Component& c = *component;
    components.push_back(std::move(component));
    owner.Register(c);
    if (ActiveInHierarchy()) {
        c.awoken = true;
        c.Awake();
        // Awake may have disabled or destroyed the component.
        if (c.enabled && !c.destroyed) {
            c.enableCalled = true;
            c.OnEnable();
        }
    }
}

Component* GameObject::GetComponent(std::type_index type) const {
    for (const auto& c : components) {
        // Exact type only; the template overload also accepts derived types.
        if (!c->IsDestroyed() && std::type_index(typeid(*c)) == type) return c.get();
    }
    return nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    RefreshActiveInHierarchy();
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

void GameObject::PropagateActive(bool nowActive) {
    // Indexed because a callback may add components, which would invalidate iterators.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.destroyed) continue;
        if (nowActive) {
            if (!c.awoken) {
                c.awoken = true;
                c.Awake();
            }
            if (c.enabled && !c.enableCalled) {
                c.enableCalled = true;
                c.OnEnable();
            }
        } else if (c.enableCalled) {
            owner.DisableComponent(c);
        }
    }
    // Iterates a copy, since callbacks may change the child list.
    for (Transform* child : std::vector<Transform*>(xform.children)) {
        if (child->gameObject().activeSelf) child->gameObject().PropagateActive(nowActive);
    }
}

} // namespace moorwake::engine
