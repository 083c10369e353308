// What using the held item or the T-Rex's roar does to a character, on every peer as the calls arrive: the
// roar slows the humans around the T-Rex, the steampack speeds its user up, and on the user's own peer the
// potions refill stamina or cost HP and the locator points the arrow and the minimap at the T-Rex for a
// while. The slot itself is the character's (CharHandler::SkillType).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/boot/Enums.h"
#include "game/character/ItemSkillRules.h"

#include <optional>
#include <string_view>

namespace moorwake::game {

class CharHandler;
class CharArrow;

class CharSkill : public engine::Component {
  public:
    CharType charType = CharType::None;

    ItemType GetSkillType() const;
    // The locator's view is on: the minimap draws the T-Rex's icon ("DinoIcon") too.
    bool ShowsDinoOnMinimap() const { return dinoOnMinimap; }
    // Roars this copy has seen (the animator's "Roar" trigger), and seconds since the last.
    int RoarCount() const { return roarCount; }
    std::optional<float> SinceRoar() const { return sinceRoar; }
    // Seconds before the roar may be used again (0 when ready).
    float RoarCoolTimeLeft() const { return RoarCoolLeft(sinceRoar); }
    bool CanUse(ItemType held) const;
    const TimedEffects& Timed() const { return timed; }

    // The slot was used (the character's OnActiveSkill).
    void ActiveSkill(ItemType type);
    // The slot's content changed (the character's OnChangeSkill).
    void SetSkillType(ItemType type);

    void Awake() override;
    void FixedUpdate() override;

  private:
    void Roar();
    void Notice(std::string_view key) const;
    void EndTimed(ItemType type);

    CharHandler* handler = nullptr;
    CharArrow* arrow = nullptr;
    TimedEffects timed;
    bool dinoOnMinimap = false;
    int roarCount = 0;
    std::optional<float> sinceRoar;
    engine::Subscription activeSub;
    engine::Subscription changeSub;
    engine::Subscription deathSub;
};

} // namespace moorwake::game
