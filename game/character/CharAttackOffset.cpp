// The jaws' volume. It reports a character already inside as well as one coming in: a human standing in
// the T-Rex's mouth when the bite starts is bitten too.
#include "game/character/CharAttackOffset.h"

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/CharCombat.h"

namespace moorwake::game {

void CharAttackOffset::Awake() {
    charCtrl = gameObject().GetComponentInParent<CharCombat>();
    touch.Create(*this, radius, engine::layers::DEFAULT, "AttackOffset", [this](engine::GameObject& other) {
        if (charCtrl != nullptr && &other != &charCtrl->gameObject()) charCtrl->OnBiteContact(other);
    });
}

void CharAttackOffset::OnEnable() {
    touch.Enable(transform().Position());
}

void CharAttackOffset::OnDisable() {
    touch.SetEnabled(false);
}

void CharAttackOffset::OnDestroy() {
    touch.Remove();
}

void CharAttackOffset::FixedUpdate() {
    touch.Follow(transform().Position());
}

} // namespace moorwake::game
