// The item and roar rules.
#include "game/character/ItemSkillRules.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace moorwake::game {

SkillUse UseOf(ItemType type, CharType user, bool isMine, bool hasDino) {
    SkillUse use;
    if (user == CharType::T_Rex) {
        // The T-Rex's slot holds its roar whatever the call says.
        use.roar = true;
        use.rootSelf = isMine;
        if (isMine) use.notice = NOTICE_ROAR_MINE;
        return use;
    }
    use.speedUp = type == ItemType::Active_Potion_SteamPack;
    if (!isMine) return use;
    use.cancelTimed = true;
    switch (type) {
    case ItemType::Active_Potion_Stamina:
        use.playUsedPotion = true;
        use.notice = "MD_NOTICE_TXT_ITEM_ACTIVE_POTION_STAMINA";
        use.fillStamina = true;
        break;
    case ItemType::Active_Potion_SteamPack:
        use.playUsedPotion = true;
        use.notice = "MD_NOTICE_TXT_ITEM_ACTIVE_POTION_STEAMPACK";
        use.hpCost = STEAMPACK_HP_COST;
        break;
    case ItemType::Active_GPS:
        use.notice = hasDino ? "MD_NOTICE_TXT_ITEM_ACTIVE_GPS" : NOTICE_NO_DINO;
        use.locator = hasDino;
        break;
    case ItemType::Bullet_Grenade:
        use.notice = "MD_NOTICE_TXT_ITEM_ACTIVE_GRENADE";
        break;
    case ItemType::Bullet_Spear:
        use.notice = "MD_NOTICE_TXT_ITEM_ACTIVE_SPEAR";
        break;
    default:
        break;
    }
    return use;
}

std::vector<size_t> RoarVictims(std::span<const RoarReach> reached) {
    std::vector<size_t> out;
    std::vector<const void*> seen;
    for (size_t i = 0; i < reached.size(); ++i) {
        const RoarReach& r = reached[i];
        if (r.character == nullptr || r.type != CharType::Human || r.isDeath) continue;
        if (std::find(seen.begin(), seen.end(), r.character) != seen.end()) continue;
        seen.push_back(r.character);
        out.push_back(i);
    }
    return out;
}

float RoarCoolLeft(std::optional<float> sinceLast) {
    if (!sinceLast) return 0.0f;
    return std::max(0.0f, ROAR_COOL_TIME - *sinceLast);
}

void StartTimed(TimedEffects& effects, ItemType type, float time) {
    effects.timeLeft[type] = time;
}

void CancelTimed(TimedEffects& effects, ItemType type) {
    effects.timeLeft.erase(type);
}

std::vector<ItemType> StepTimed(TimedEffects& effects, float dt, bool isDeath) {
    std::vector<ItemType> ended;
    for (auto it = effects.timeLeft.begin(); it != effects.timeLeft.end();) {
        if (!isDeath) it->second -= dt;
        if (isDeath || it->second <= 0.0f) {
            ended.push_back(it->first);
            it = effects.timeLeft.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

ArrowState ShowArrow(const ArrowState& arrow, float time) {
    if (time == 0.0f) return arrow;
    ArrowState next = arrow;
    next.shown = true;
    next.time = time;
    return next;
}

ArrowState StepArrow(const ArrowState& arrow, engine::Vec3 from, std::optional<engine::Vec3> target,
                     float dt) {
    ArrowState next = arrow;
    if (!next.shown) return next;
    if (!target) {
        next = {};
        return next;
    }
    const engine::Vec3 to = *target + engine::Vec3(0.0f, ARROW_TARGET_LIFT, 0.0f) - from;
    if (glm::length(to) > 1e-5f) next.direction = glm::normalize(to);
    next.time -= dt;
    if (next.time <= 0.0f) {
        next.shown = false;
        next.time = 0.0f;
    }
    return next;
}

} // namespace moorwake::game
