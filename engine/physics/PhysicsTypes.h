// Values exchanged with the physics world: body handles, shapes, contacts, hits and the descriptions of
// bodies. Engine types only; nothing here knows the library underneath.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace moorwake::engine {

// A handle to one body. The generation changes when a slot is reused, so a handle to a removed body is
// recognised as stale and never reaches another body. A default handle names nothing.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool Valid() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
    auto operator<=>(const BodyId&) const = default;
};

enum class BodyKind { Static, Rigid, Trigger, Controller };

enum class ShapeType { Box, Sphere, Capsule };

// Capsules stand along the local y axis; `height` is the full height, caps included.
struct CollisionShape {
    ShapeType type = ShapeType::Box;
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 1.0f;

    static CollisionShape Box(Vec3 half) { return {ShapeType::Box, half, 0.0f, 0.0f}; }
    static CollisionShape Sphere(float r) { return {ShapeType::Sphere, Vec3(r), r, 2.0f * r}; }
    static CollisionShape Capsule(float r, float h) {
        return {ShapeType::Capsule, Vec3(r, h * 0.5f, r), r, h};
    }
};

// A zero rotation (what `{}` makes of a quaternion) counts as no rotation.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation = IdentityRotation();
};

// Who a body belongs to in the scene: queries filter on the layer, callbacks hand the owner to the game.
struct BodyInfo {
    int layer = 0;
    std::string tag = "Untagged";
    Ref<GameObject> owner;
};

// One side of a contact as the other side sees it. `other` may already be stale when the callback runs
// (another callback of the same step removed it); the layer and owner are copied for that case.
struct Contact {
    BodyId self;
    BodyId other;
    int otherLayer = 0;
    Ref<GameObject> otherOwner;
    Vec3 point{0.0f};  // for triggers, the other body's position
    Vec3 normal{0.0f}; // on the other body, pointing toward self; zero for triggers (no surface)
};

using ContactHandler = std::function<void(const Contact&)>;

struct TriggerCallbacks {
    ContactHandler onEnter;
    ContactHandler onStay; // every step while inside, the step of entry excluded
    ContactHandler onExit;
};

struct RigidBodyDesc {
    CollisionShape shape = CollisionShape::Sphere(0.1f);
    Pose pose;
    float mass = 1.0f;
    Vec3 velocity{0.0f};
    bool kinematic = false;  // moved by SetKinematicPose, pushes dynamic bodies, is not pushed
    bool continuous = false; // swept collision, for small fast things such as thrown spears
    bool useGravity = true;
    BodyInfo info;
    ContactHandler onCollision; // first step of each new contact
};

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool Has(CollisionFlags flags, CollisionFlags bit) {
    return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(bit)) != 0;
}

struct ControllerHit {
    BodyId controller;
    BodyId other;
    int otherLayer = 0;
    Ref<GameObject> otherOwner;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

// An upright capsule moved by its owner, not by forces. The position of a controller is its feet.
struct ControllerDesc {
    float radius = 0.4f;
    float height = 1.8f;
    float stepOffset = 0.35f;        // ledges up to this height are climbed while walking
    float slopeLimitDegrees = 45.0f; // steeper ground is a wall
    float skinWidth = 0.02f;         // gap kept to surfaces so the next sweep starts clear
    Vec3 footPosition{0.0f};
    BodyInfo info;
    std::function<void(const ControllerHit&)> onHit;
};

struct RayHit {
    BodyId body;
    int layer = 0;
    Ref<GameObject> owner;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

struct OverlapHit {
    BodyId body;
    int layer = 0;
    Ref<GameObject> owner;
};

enum class QueryTriggers { Ignore, Collide };

} // namespace moorwake::engine
