// What using the held item or the T-Rex's roar does, as plain rules: the parts every peer runs and the parts
// only the user's own peer runs, who a roar reaches, the locator's timed view and the arrow it points.
#pragma once

#include "engine/core/Math.h"
#include "game/boot/Enums.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace moorwake::game {

inline constexpr int32_t ROAR_SLOW_PERCENT = 50;
inline constexpr float ROAR_SLOW_TIME = 6.0f;
inline constexpr float ROAR_STATIC_TIME = 2.0f; // the T-Rex stands while it roars
// Seconds from one roar to the next; the skill button counts the same.
inline constexpr float ROAR_COOL_TIME = 30.0f;
// A press the button lets through is never refused for a hair of fixed-step rounding.
inline constexpr float ROAR_COOL_SLACK = 0.05f;
inline constexpr int32_t STEAMPACK_SPEED_PERCENT = 50;
inline constexpr float STEAMPACK_SPEED_TIME = 10.0f;
inline constexpr float STEAMPACK_HP_COST = 20.0f;
inline constexpr float GPS_TIME = 10.0f;
// The arrow looks at this height above the T-Rex's feet.
inline constexpr float ARROW_TARGET_LIFT = 2.5f;

inline constexpr std::string_view NOTICE_ROAR_MINE = "MD_NOTICE_TXT_SKILL_ACTIVE_TREX_MINE";
inline constexpr std::string_view NOTICE_ROAR_HUMAN = "MD_NOTICE_TXT_SKILL_ACTIVE_TREX_HUMAN";
inline constexpr std::string_view NOTICE_NO_DINO = "!!WHERE IS DINO!?";

// One use of the slot on one copy of the character.
struct SkillUse {
    bool roar = false;    // the T-Rex roars (every peer): it slows the humans around it
    bool speedUp = false; // ImproveSpeed(50, 10) (every peer)
    // The rest only on the user's own peer.
    bool rootSelf = false;       // the T-Rex holds still for ROAR_STATIC_TIME
    bool cancelTimed = false;    // a running timed effect of this type ends without its end action
    bool fillStamina = false;    // stamina becomes 100
    float hpCost = 0.0f;         // taken from HP
    bool locator = false;        // arrow and minimap point at the T-Rex for GPS_TIME
    bool playUsedPotion = false; // the potion's sound
    std::string_view notice;     // text key of the user's notice; empty: none
};
// `hasDino`: the match has a T-Rex character (the locator has nothing to point at otherwise).
SkillUse UseOf(ItemType type, CharType user, bool isMine, bool hasDino);

// One collider a roar's sphere reached, in the order of the query; a character may come once per collider.
struct RoarReach {
    const void* character = nullptr; // none for a collider without a character
    CharType type = CharType::None;
    bool isDeath = false;
};
// The characters slowed: each living human once, in the order first reached.
std::vector<size_t> RoarVictims(std::span<const RoarReach> reached);

// Seconds left before the roar may come again, `sinceLast` seconds after the last one (none yet: ready).
float RoarCoolLeft(std::optional<float> sinceLast);
inline bool RoarReady(std::optional<float> sinceLast) {
    return RoarCoolLeft(sinceLast) <= ROAR_COOL_SLACK;
}
// A roar arriving from the T-Rex's peer sooner than its cool-down allows is not acted on; the link's jitter
// between two fair roars is far below this.
inline constexpr float ROAR_ARRIVAL_SLACK = 1.0f;
inline bool RoarAccepted(std::optional<float> sinceLast) {
    return RoarCoolLeft(sinceLast) <= ROAR_ARRIVAL_SLACK;
}

// A character's running timed effects: at most one per item type (only the locator has one).
struct TimedEffects {
    std::map<ItemType, float> timeLeft;
};
// Starts one; one already running of that type is replaced and its end never comes.
void StartTimed(TimedEffects& effects, ItemType type, float time);
// Ends one now without its end.
void CancelTimed(TimedEffects& effects, ItemType type);
// Counts them down; the types whose end comes now, which leave the map. A dead character's end at once.
std::vector<ItemType> StepTimed(TimedEffects& effects, float dt, bool isDeath);

// The locator's arrow: shown while it has a target and time left.
struct ArrowState {
    bool shown = false;
    float time = 0.0f;
    engine::Vec3 direction{0.0f, 0.0f, 1.0f}; // unit vector from the arrow to where it looks
};
// ShowArrow: a zero time changes nothing.
ArrowState ShowArrow(const ArrowState& arrow, float time);
// One frame: it looks at the target lifted by ARROW_TARGET_LIFT and its time runs down; with no target
// or no time left it hides.
ArrowState StepArrow(const ArrowState& arrow, engine::Vec3 from, std::optional<engine::Vec3> target,
                     float dt);

} // namespace moorwake::game
