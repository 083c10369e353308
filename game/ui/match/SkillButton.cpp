// Skill button icons and cool-downs by item type.
#include "game/ui/match/SkillButton.h"

namespace moorwake::game {

void SkillButton::SetNoneSkill() {
    iconImg = SpriteType::Icon_Item_None;
    SetDisableButton();
    // Not SetCooltime, which in this class would also start a cool-down.
    StoreCooltime(0.0f);
}

void SkillButton::SetSkill(ItemType skillType, CharType charType) {
    switch (skillType) {
    case ItemType::None:
        SetNoneSkill();
        return;
    case ItemType::TrexSkill:
        // Returns before the icon or cool-down is touched, so another character's button keeps
        // what it showed.
        if (charType != CharType::T_Rex) return;
        iconImg = SpriteType::Icon_Item_Skill_Dino_Roar;
        SetCooltime(T_REX_SKILL_COOLTIME);
        return;
    case ItemType::Active_Potion_Stamina:
        iconImg = SpriteType::Icon_Item_Stamina_Potion;
        break;
    case ItemType::Active_Potion_SteamPack:
        iconImg = SpriteType::Icon_Item_Steampack;
        break;
    case ItemType::Active_GPS:
        iconImg = SpriteType::Icon_Item_Active_GPS;
        break;
    case ItemType::Bullet_Grenade:
        iconImg = SpriteType::Icon_Item_Bullet_Grenade;
        break;
    case ItemType::Bullet_Spear:
        iconImg = SpriteType::Icon_Item_Bullet_Spear;
        break;
    default:
        // Returning instead of breaking skips the shared cool-down below, so an unhandled type
        // does not restart the wait for the held item.
        return;
    }
    SetCooltime(ITEM_COOLTIME);
}

void SkillButton::SetCooltime(float length) {
    // The qualified call reaches the base version; unqualified, it would call this override again
    // without end. The length is stored first so that the cool-down started next uses it.
    CooltimeBtn::SetCooltime(length);
    StartCooltime();
}

void SkillButton::Listen(engine::Event<>& onGameEnd) {
    gameEndSub = onGameEnd.Subscribe([this] { SetNoneSkill(); });
}

void SkillButton::OnDestroy() {
    // The handler captures this button, so it must not outlive it.
    gameEndSub.Reset();
}

} // namespace moorwake::game
