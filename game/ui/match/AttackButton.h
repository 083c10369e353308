// The attack button: its cool-down follows the local character's type and the match's phases.
#pragma once

#include "engine/core/Event.h"
#include "game/boot/Enums.h"
#include "game/ui/match/CooltimeBtn.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace moorwake::game {

// The match-rule events the attack button follows, handed in when the match scene is put together.
struct AttackButtonRules {
    engine::Event<>& onGameReset;
    engine::Event<>& onStartDinoTimer;
    engine::Event<bool>& onSetDinoComplete;
    engine::Event<>& onSetDinoCancel;
    engine::Event<>& onDisableJail;
    engine::Event<>& onGameEnd;
};

// What the button needs to know of the local player's character; empty while there is none (a spectator,
// or before the character exists).
struct LocalCharInfo {
    CharType charType = CharType::None;
    float attackCoolTime = 0.0f;
};
using LocalCharLookup = std::function<std::optional<LocalCharInfo>()>;

class AttackButton : public CooltimeBtn {
  public:
    std::string humanAttackSprite = "attack_human";
    std::string t_RexAttackSprite = "attack_t_rex";
    // The sprite the icon image shows.
    std::string iconImg;

    // A T-Rex keeps the button's state (blocked until its cage opens); a human waits one cool-down.
    void SetCharType(CharType charType, float attackCooltime);
    void SetCooltime(float length) override;
    void Listen(const AttackButtonRules& rules, LocalCharLookup localChar);
    void OnDestroy() override;

  private:
    LocalCharLookup localChar;
    std::vector<engine::Subscription> ruleSubs;
};

} // namespace moorwake::game
