// A sphere trigger that follows an object and hands every character touching it, coming in or already
// inside, to a handler: an item's pick-up volume and the T-Rex's jaws are both one.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <functional>
#include <string>

namespace moorwake::engine {
class Component;
class GameObject;
class PhysicsWorld;
} // namespace moorwake::engine

namespace moorwake::game {

class CharacterTouch {
  public:
    using Handler = std::function<void(engine::GameObject& character)>;

    // Made on the owner's World's physics, at the owner's position, on the layer and tag given.
    void Create(engine::Component& owner, float radius, int layer, const std::string& tag, Handler onTouch);
    void SetEnabled(bool enabled);
    // Placed where the owner is now, then on.
    void Enable(engine::Vec3 at);
    void Follow(engine::Vec3 at);
    void Remove();

  private:
    void Touch(const engine::Contact& contact);

    engine::PhysicsWorld* physics = nullptr;
    engine::BodyId body;
    Handler handler;
};

} // namespace moorwake::game
