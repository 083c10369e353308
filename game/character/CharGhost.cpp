// The ghost's layer and minimap icon.
#include "game/character/CharGhost.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/WorldPhysics.h"
#include "game/character/CharHandler.h"
#include "game/character/CharMovement.h"

namespace moorwake::game {

void SetGhostCollisions(engine::PhysicsWorld& physics) {
    for (const int layer : {engine::layers::HUMAN_CHAR, engine::layers::DINO_CHAR, engine::layers::BULLET,
                            engine::layers::ITEM, engine::layers::GHOST})
        physics.SetLayersCollide(engine::layers::GHOST, layer, false);
}

void CharGhost::Awake() {
    handler = gameObject().GetComponent<CharHandler>();
}

bool CharGhost::IsRiding() const {
    return handler != nullptr && handler->State().death.riding;
}

void CharGhost::BeginDeath() {
    if (handler == nullptr) handler = gameObject().GetComponent<CharHandler>();
    if (handler == nullptr) return;
    ToGhostLayer();
    rebirthSub = handler->OnRebirth.Subscribe([this](bool) { minimapIcon = ICON_MINIMAP_RIP; });
}

void CharGhost::ToGhostLayer() {
    gameObject().layer = engine::layers::GHOST;
    CharMovement* movement = handler->Movement();
    if (movement == nullptr || !movement->Body().Valid()) return;
    engine::PhysicsWorld& physics = engine::Physics(world());
    SetGhostCollisions(physics);
    physics.SetLayer(movement->Body(), engine::layers::GHOST);
}

} // namespace moorwake::game
