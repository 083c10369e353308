// Name tables of the shared enumerations and the checked conversions built on them.
#include "game/boot/Enums.h"

#include <array>
#include <stdexcept>

namespace moorwake::game {
namespace {

// Enumerators are dense from 0, so the name of value v sits at index v.
template <typename E, size_t N>
std::string_view NameOf(E value, const std::array<std::string_view, N>& names) {
    // A variable of an enumeration type can hold a number that no enumerator has, for instance
    // after a cast, so the index is checked before the lookup and throws instead of reading past
    // the array.
    const auto index = static_cast<int32_t>(value);
    if (index < 0 || static_cast<size_t>(index) >= N) {
        throw std::out_of_range("enumeration value " + std::to_string(index) + " out of range");
    }
    // The view refers to a string literal in a constexpr table, so callers may keep it for the
    // whole run.
    return names[static_cast<size_t>(index)];
}

// The reverse of NameOf: the index of the match becomes the enumerator. The comparison is exact,
// so "asia" gives value 1 while "Asia" gives nullopt. The first match wins, so two equal names in
// one table would make the later value unreachable from its text.
template <typename E, size_t N>
std::optional<E> ParseName(std::string_view name, const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// The unnamed array parameter is there only so that N, the number of valid values, can be deduced
// from the name table. The value 6 for ServerCode throws a message that names the argument and the
// type and ends in "6 (valid 0..5)".
template <typename E, size_t N>
E CheckedValue(int32_t value, std::string_view argumentName, std::string_view typeName,
               const std::array<std::string_view, N>&) {
    if (value < 0 || static_cast<size_t>(value) >= N) {
        throw std::out_of_range("argument '" + std::string(argumentName) + "' out of range for " +
                                std::string(typeName) + ": " + std::to_string(value) + " (valid 0.." +
                                std::to_string(N - 1) + ")");
    }
    return static_cast<E>(value);
}

// In this and the following tables the position is the meaning: entry i must name the enumerator
// with value i, or conversions silently swap names. A surplus entry does not compile, but one too
// few does and leaves an empty name at the end, so the length and the list have to change
// together.
constexpr std::array<std::string_view, 6> SERVER_CODE_NAMES{"best", "asia", "eu", "ru", "kr", "usw"};
// These names are also column headers: ValidateLanguageTable looks up one column per entry in the
// text, skin-name and region-name tables. Renaming one here without renaming the column makes
// validation throw.
constexpr std::array<std::string_view, 13> LANGUAGE_CODE_NAMES{"eng",   "kor",   "jp", "ms", "id", "th", "vi",
                                                               "cn_tw", "cn_cn", "es", "pt", "fr", "de"};
// The index is the skin index used elsewhere, so "man_chef" is skin 12. The first letter carries
// meaning as well: IsMaleSkin reads it, so each name has to keep its "man_" or "woman_" prefix.
constexpr std::array<std::string_view, 32> SKIN_NAME_NAMES{
    "man_prehistoric", "woman_prehistoric", "man_casual",   "man_construction_worker",
    "man_cyclist",     "man_swimsuit",      "woman_casual", "woman_dentist",
    "woman_eskimo",    "woman_mechanic",    "woman_post",   "woman_swimsuit",
    "man_chef",        "man_explorer",      "man_judge",    "man_naval_officer",
    "man_race_driver", "man_sumo",          "man_wizard",   "woman_actionhero",
    "woman_fire",      "woman_metalhead",   "man_claus",    "man_hazard",
    "man_knight",      "man_pirate",        "man_skeleton", "man_superhero",
    "man_zombie",      "woman_astronaut",   "woman_maid",   "woman_ninja"};
constexpr std::array<std::string_view, 1> USER_HASH_KEY_NAMES{"key_gameState"};
constexpr std::array<std::string_view, 7> GAME_END_REASON_NAMES{
    "time_end", "human_win", "dino_win", "human_left", "dino_left", "player_left", "draw"};
constexpr std::array<std::string_view, 9> POPUP_TYPE_NAMES{
    "Skin",           "Option",           "Lobby_Store",     "Lobby_Notice", "Lobby_Reward",
    "Lobby_Progress", "Game_PrivateRoom", "Game_GameResult", "Game_Chat"};
constexpr std::array<std::string_view, 3> CHAR_TYPE_NAMES{"None", "Human", "T_Rex"};
constexpr std::array<std::string_view, 7> GAME_STATE_NAMES{"None",      "Spectator", "Ready",  "WaitingTimer",
                                                           "DinoTimer", "InGame",    "GameEnd"};
constexpr std::array<std::string_view, 3> CONNECT_BEHAVIOR_NAMES{"JoinRandomRoom", "CreatePrivateRoom",
                                                                 "JoinPrivateRoom"};
constexpr std::array<std::string_view, 2> DEATH_TYPE_NAMES{"Starve", "Be_Hunted"};
constexpr std::array<std::string_view, 4> DEBUFF_TYPE_NAMES{"Stun_Explosive", "Stun_Collision", "Slow",
                                                            "Take_Damage"};
constexpr std::array<std::string_view, 2> RPC_CMD_NAMES{"TakeDamageByHuman", "TakeDamageByDino"};
constexpr std::array<std::string_view, 3> EMOTE_TYPE_NAMES{"Smile", "Dance", "Sad"};
constexpr std::array<std::string_view, 2> ITEM_GROUP_NAMES{"Active", "Food"};
// Validation uses these names as row keys in the ItemType column of the item and bullet tables, so
// a renamed entry no longer finds its row there.
constexpr std::array<std::string_view, 10> ITEM_TYPE_NAMES{"None",
                                                           "TrexSkill",
                                                           "Food_Apple",
                                                           "Food_Meat",
                                                           "Food_Ham",
                                                           "Active_Potion_Stamina",
                                                           "Active_Potion_SteamPack",
                                                           "Active_GPS",
                                                           "Bullet_Grenade",
                                                           "Bullet_Spear"};
// The Unused entries hold their places so that the names after them keep their values: UI_GetCorn
// is 13 and UI_Firework is 14. Removing one would shift both.
constexpr std::array<std::string_view, 15> CFX_TYPE_NAMES{
    "Resque",  "Stun",    "SpeedUp", "Slow",    "Explosion", "Smoke",      "Unused2",    "Unused3",
    "Unused4", "Unused5", "Unused6", "Unused7", "Unused8",   "UI_GetCorn", "UI_Firework"};
// "unused_01" likewise occupies value 16, which keeps the two explosion sounds at 17 and 18.
constexpr std::array<std::string_view, 19> SFX_TYPE_NAMES{
    "none",           "manAttack",       "womanAttack",     "manDead",
    "womanDead",      "humanRun_Ground", "humanWalk_Water", "trexAttack",
    "trexDamaged",    "trexDead",        "trexRoar",        "trexRun_Ground",
    "trexWalk_Water", "getItem",         "usedPotion",      "onClickBtn",
    "unused_01",      "explosion_00",    "explosion_01"};
constexpr std::array<std::string_view, 13> SPRITE_TYPE_NAMES{
    "Icon_Minimap_Mine",        "Icon_Profile_Spectator",   "Icon_Profile_Human",
    "Icon_Profile_Dino",        "Icon_Profile_RIP",         "Icon_Minimap_RIP",
    "Icon_Item_None",           "Icon_Item_Steampack",      "Icon_Item_Stamina_Potion",
    "Icon_Item_Active_GPS",     "Icon_Item_Bullet_Grenade", "Icon_Item_Bullet_Spear",
    "Icon_Item_Skill_Dino_Roar"};
constexpr std::array<std::string_view, 4> COLOR_TYPE_NAMES{"White", "Red", "Green", "Yellow"};
constexpr std::array<std::string_view, 4> PERFOMANCE_LEVEL_NAMES{"Ultra", "High", "Medium", "Low"};
constexpr std::array<std::string_view, 3> SOCIAL_BEHAVIOR_NAMES{"None", "SaveData", "LoadData"};
constexpr std::array<std::string_view, 2> SEND_EVENT_TYPE_NAMES{"Create", "Button"};

// Code elsewhere loops up to these constants and casts the counter to the enumeration, as
// ValidateLanguageTable does with LANGUAGE_COUNT. Were a constant larger than its table, ToName
// would throw at run time; smaller, and the last entries would be skipped. A mismatch stops the
// build instead.
static_assert(SKIN_NAME_NAMES.size() == SKIN_COUNT);
static_assert(LANGUAGE_CODE_NAMES.size() == LANGUAGE_COUNT);

} // namespace

// Writes the three public conversions for one enumeration. For ServerCode they are ToName,
// ServerCodeFromName, where "eu" gives value 2, and ServerCodeFromInt, which throws for 9. The ##
// operator glues the type name into the function name, and #X passes it as text for the error
// message. The macro is used outside the unnamed namespace so that other files can link to the
// functions while the tables and helpers stay local.
#define MOORWAKE_ENUM_TEXT_IMPL(X, NAMES)                                                                    \
    std::string_view ToName(X value) {                                                                       \
        return NameOf(value, NAMES);                                                                         \
    }                                                                                                        \
    std::optional<X> X##FromName(std::string_view name) {                                                    \
        return ParseName<X>(name, NAMES);                                                                    \
    }                                                                                                        \
    X X##FromInt(int32_t value, std::string_view argumentName) {                                             \
        return CheckedValue<X>(value, argumentName, #X, NAMES);                                              \
    }

// Each line must pair a type with its own table. The templates take any combination, so a wrong
// pair would compile and return another enumeration's names.
MOORWAKE_ENUM_TEXT_IMPL(ServerCode, SERVER_CODE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(LanguageCode, LANGUAGE_CODE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(SkinName, SKIN_NAME_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(UserHashKey, USER_HASH_KEY_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(GameEndReason, GAME_END_REASON_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(PopupType, POPUP_TYPE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(CharType, CHAR_TYPE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(GameState, GAME_STATE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(ConnectBehavior, CONNECT_BEHAVIOR_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(DeathType, DEATH_TYPE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(DebuffType, DEBUFF_TYPE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(RPCCmd, RPC_CMD_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(EmoteType, EMOTE_TYPE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(ItemGroup, ITEM_GROUP_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(ItemType, ITEM_TYPE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(CFXType, CFX_TYPE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(SFXType, SFX_TYPE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(SpriteType, SPRITE_TYPE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(ColorType, COLOR_TYPE_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(PerfomanceLevel, PERFOMANCE_LEVEL_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(SocialBehavior, SOCIAL_BEHAVIOR_NAMES)
MOORWAKE_ENUM_TEXT_IMPL(SendEventType, SEND_EVENT_TYPE_NAMES)

#undef MOORWAKE_ENUM_TEXT_IMPL

std::string ServerCodeToRegion(ServerCode code) {
    // `best` yields an empty string instead of its table name. Every other code yields its name,
    // such as "kr", and a value outside the table throws from ToName.
    if (code == ServerCode::best) {
        return {};
    }
    return std::string(ToName(code));
}

// Decides by the first letter of the skin's name: 0 is "man_prehistoric" and gives true, 1 is
// "woman_prehistoric" and gives false. An index outside 0 to 31 throws std::out_of_range naming
// skinIdx, so a caller with unchecked input has to expect that.
bool IsMaleSkin(int32_t skinIdx) {
    return ToName(SkinNameFromInt(skinIdx, "skinIdx")).starts_with('m');
}

} // namespace moorwake::game
