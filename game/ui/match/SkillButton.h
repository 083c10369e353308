// The skill button: shows the held item or the T-Rex's skill, and makes a newly received one wait its
// cool-down before it can be used.
#pragma once

#include "engine/core/Event.h"
#include "game/boot/Enums.h"
#include "game/ui/match/CooltimeBtn.h"

namespace moorwake::game {

class SkillButton : public CooltimeBtn {
  public:
    static constexpr float T_REX_SKILL_COOLTIME = 30.0f;
    static constexpr float ITEM_COOLTIME = 1.0f;

    // The icon image's sprite.
    SpriteType iconImg = SpriteType::Icon_Item_None;

    void SetNoneSkill();
    // Food and unknown types change nothing; the T-Rex's skill only for a T-Rex.
    void SetSkill(ItemType skillType, CharType charType);
    // Stores the length, then starts a cool-down of that length at once.
    void SetCooltime(float length) override;
    void Listen(engine::Event<>& onGameEnd);
    void OnDestroy() override;

  private:
    engine::Subscription gameEndSub;
};

} // namespace moorwake::game
