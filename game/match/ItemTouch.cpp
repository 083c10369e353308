// The pick-up's contact volume, on the item's layer.
#include "game/match/ItemTouch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/CharHandler.h"
#include "game/match/Item.h"

namespace moorwake::game {

void ItemTouch::Awake() {
    item = gameObject().GetComponent<Item>();
    touch.Create(*this, radius, engine::layers::ITEM, "Item", [this](engine::GameObject& other) {
        CharHandler* character = other.GetComponent<CharHandler>();
        if (item != nullptr && character != nullptr) item->OnCharacterContact(*character);
    });
    touch.SetEnabled(gameObject().ActiveInHierarchy());
}

void ItemTouch::OnEnable() {
    touch.Enable(transform().Position());
}

void ItemTouch::OnDisable() {
    touch.SetEnabled(false);
}

void ItemTouch::OnDestroy() {
    touch.Remove();
}

void ItemTouch::FixedUpdate() {
    // Placed in a zone or dropped with a bounce, the item moves by its transform; the volume follows.
    touch.Follow(transform().Position());
}

} // namespace moorwake::game
