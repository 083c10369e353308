// Attack button reactions to the match's phases.
#include "game/ui/match/AttackButton.h"

namespace moorwake::game {

// Both types take their icon and cool-down length, but only a human's cool-down is started here.
// Any other type changes nothing.
void AttackButton::SetCharType(CharType charType, float attackCooltime) {
    switch (charType) {
    case CharType::T_Rex:
        iconImg = t_RexAttackSprite;
        SetCooltime(attackCooltime);
        break;
    case CharType::Human:
        iconImg = humanAttackSprite;
        SetCooltime(attackCooltime);
        StartCooltime();
        break;
    default:
        break;
    }
}

void AttackButton::SetCooltime(float length) {
    CooltimeBtn::SetCooltime(length);
}

void AttackButton::Listen(const AttackButtonRules& rules, LocalCharLookup lookup) {
    // Kept as a function and asked at each event, because the local character may appear or change
    // type after this call.
    localChar = std::move(lookup);
    ruleSubs.push_back(rules.onGameReset.Subscribe([this] { StoreCooltime(0.0f); }));
    ruleSubs.push_back(rules.onStartDinoTimer.Subscribe([this] { SetDisableButton(); }));
    // The flag is ignored; the type is read from the local character, and without one the button
    // stays as it is.
    ruleSubs.push_back(rules.onSetDinoComplete.Subscribe([this](bool) {
        if (auto me = localChar ? localChar() : std::nullopt) SetCharType(me->charType, me->attackCoolTime);
    }));
    ruleSubs.push_back(rules.onSetDinoCancel.Subscribe([this] { SetActiveButton(); }));
    // A human is left out, as its cool-down was already started by SetCharType.
    ruleSubs.push_back(rules.onDisableJail.Subscribe([this] {
        auto me = localChar ? localChar() : std::nullopt;
        if (me && me->charType != CharType::Human) SetActiveButton();
    }));
    ruleSubs.push_back(rules.onGameEnd.Subscribe([this] { SetDisableButton(); }));
}

void AttackButton::OnDestroy() {
    // The handlers capture this object, so they must not outlive it.
    ruleSubs.clear();
}

} // namespace moorwake::game
