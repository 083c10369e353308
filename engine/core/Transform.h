// Position, rotation and scale of a GameObject, relative to its parent.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace moorwake::engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner(owner) {}

    GameObject& gameObject() const { return owner; }
    Transform* Parent() const { return parent; }
    const std::vector<Transform*>& Children() const { return children; }
    // Keeps the world position when worldPositionStays, like moving an object in an editor's hierarchy.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    Vec3 localPosition{0.0f};
    Quat localRotation = IdentityRotation();
    Vec3 localScale{1.0f};

    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Vec3 Forward() const { return Rotation() * Vec3(0.0f, 0.0f, 1.0f); }
    Vec3 TransformPoint(const Vec3& local) const;

  private:
    friend class GameObject;
    GameObject& owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

} // namespace moorwake::engine
