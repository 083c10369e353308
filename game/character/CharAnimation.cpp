// Animator triggers from the character's own events.
#include "game/character/CharAnimation.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "game/character/CharCombat.h"
#include "game/character/CharHandler.h"
#include "game/character/CharMeal.h"
#include "game/character/CharSkill.h"

namespace moorwake::game {

void CharAnimation::Awake() {
    animator = gameObject().GetComponent<engine::Animator>();
    meal = gameObject().GetComponent<CharMeal>();
    skill = gameObject().GetComponent<CharSkill>();
    if (meal != nullptr) eatsSeen = meal->eatTriggers;
    if (skill != nullptr) roarsSeen = skill->RoarCount();
    if (auto* combat = gameObject().GetComponent<CharCombat>()) {
        const bool human = combat->charType == CharType::Human;
        // A human's attack is its spear throw; the T-Rex's is its bite.
        subs.push_back(combat->onAttack.Subscribe([this, human] { Fire(human ? "Throw" : "Attack"); }));
        subs.push_back(combat->onDebuff.Subscribe([this](CharType, DebuffType) { Fire("Stun"); }));
        subs.push_back(combat->onStandUp.Subscribe([this] { Fire("StandUp"); }));
    }
    if (auto* handler = gameObject().GetComponent<CharHandler>()) {
        // The dead human rises as a ghost and walks again.
        subs.push_back(handler->OnRebirth.Subscribe([this](bool) { Fire("StandUp"); }));
    }
}

void CharAnimation::Update() {
    if (animator == nullptr) return;
    // The meal and the roar count what this copy ran; each new one is one trigger.
    if (meal != nullptr) {
        for (; eatsSeen < meal->eatTriggers; ++eatsSeen)
            Fire("Eat");
    }
    if (skill != nullptr) {
        for (; roarsSeen < skill->RoarCount(); ++roarsSeen)
            Fire("Roar");
    }
}

void CharAnimation::Fire(const char* trigger) {
    if (animator != nullptr) animator->SetTrigger(trigger);
}

} // namespace moorwake::game
