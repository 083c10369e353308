// Parent-relative transform maths.
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace moorwake::engine {

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    if (parent != nullptr) std::erase(parent->children, this);
    parent = newParent;
    if (parent != nullptr) parent->children.push_back(this);
    owner.RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Position() + Rotation() * (local * localScale);
}

Vec3 Transform::Position() const {
    if (parent == nullptr) return localPosition;
    return parent->TransformPoint(localPosition);
}

void Transform::SetPosition(const Vec3& world) {
    if (parent == nullptr) {
        localPosition = world;
        return;
    }
    // Undoes TransformPoint in reverse order: translation, rotation, then scale. Each component of
    // the parent's scale must be non-zero.
    const Vec3 rel = glm::inverse(parent->Rotation()) * (world - parent->Position());
    localPosition = rel / parent->localScale;
}

Quat Transform::Rotation() const {
    if (parent == nullptr) return localRotation;
    return parent->Rotation() * localRotation;
}

void Transform::SetRotation(const Quat& world) {
    localRotation = parent == nullptr ? world : glm::inverse(parent->Rotation()) * world;
}

} // namespace moorwake::engine
