// The enumerations and the small record that every subsystem of the game exchanges.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace moorwake::game {

// Several names are data: player-property keys, region codes, table columns, analytics
// events and popup names. They are spelled exactly as the data expects them.
enum class ServerCode : int32_t { best = 0, asia = 1, eu = 2, ru = 3, kr = 4, usw = 5 };

enum class LanguageCode : int32_t {
    eng = 0,
    kor = 1,
    jp = 2,
    ms = 3,
    id = 4,
    th = 5,
    vi = 6,
    cn_tw = 7,
    cn_cn = 8,
    es = 9,
    pt = 10,
    fr = 11,
    de = 12
};

enum class SkinName : int32_t {
    man_prehistoric = 0,
    woman_prehistoric = 1,
    man_casual = 2,
    man_construction_worker = 3,
    man_cyclist = 4,
    man_swimsuit = 5,
    woman_casual = 6,
    woman_dentist = 7,
    woman_eskimo = 8,
    woman_mechanic = 9,
    woman_post = 10,
    woman_swimsuit = 11,
    man_chef = 12,
    man_explorer = 13,
    man_judge = 14,
    man_naval_officer = 15,
    man_race_driver = 16,
    man_sumo = 17,
    man_wizard = 18,
    woman_actionhero = 19,
    woman_fire = 20,
    woman_metalhead = 21,
    man_claus = 22,
    man_hazard = 23,
    man_knight = 24,
    man_pirate = 25,
    man_skeleton = 26,
    man_superhero = 27,
    man_zombie = 28,
    woman_astronaut = 29,
    woman_maid = 30,
    woman_ninja = 31
};

enum class UserHashKey : int32_t { key_gameState = 0 };

enum class GameEndReason : int32_t {
    time_end = 0,
    human_win = 1,
    dino_win = 2,
    human_left = 3,
    dino_left = 4,
    player_left = 5,
    draw = 6
};

enum class PopupType : int32_t {
    Skin = 0,
    Option = 1,
    Lobby_Store = 2,
    Lobby_Notice = 3,
    Lobby_Reward = 4,
    Lobby_Progress = 5,
    Game_PrivateRoom = 6,
    Game_GameResult = 7,
    Game_Chat = 8
};

enum class CharType : int32_t { None = 0, Human = 1, T_Rex = 2 };

enum class GameState : int32_t {
    None = 0,
    Spectator = 1,
    Ready = 2,
    WaitingTimer = 3,
    DinoTimer = 4,
    InGame = 5,
    GameEnd = 6
};

enum class ConnectBehavior : int32_t { JoinRandomRoom = 0, CreatePrivateRoom = 1, JoinPrivateRoom = 2 };

enum class DeathType : int32_t { Starve = 0, Be_Hunted = 1 };

enum class DebuffType : int32_t { Stun_Explosive = 0, Stun_Collision = 1, Slow = 2, Take_Damage = 3 };

enum class RPCCmd : int32_t { TakeDamageByHuman = 0, TakeDamageByDino = 1 };

enum class EmoteType : int32_t { Smile = 0, Dance = 1, Sad = 2 };

enum class ItemGroup : int32_t { Active = 0, Food = 1 };

enum class ItemType : int32_t {
    None = 0,
    TrexSkill = 1,
    Food_Apple = 2,
    Food_Meat = 3,
    Food_Ham = 4,
    Active_Potion_Stamina = 5,
    Active_Potion_SteamPack = 6,
    Active_GPS = 7,
    Bullet_Grenade = 8,
    Bullet_Spear = 9
};

enum class CFXType : int32_t {
    Resque = 0,
    Stun = 1,
    SpeedUp = 2,
    Slow = 3,
    Explosion = 4,
    Smoke = 5,
    Unused2 = 6,
    Unused3 = 7,
    Unused4 = 8,
    Unused5 = 9,
    Unused6 = 10,
    Unused7 = 11,
    Unused8 = 12,
    UI_GetCorn = 13,
    UI_Firework = 14
};

enum class SFXType : int32_t {
    none = 0,
    manAttack = 1,
    womanAttack = 2,
    manDead = 3,
    womanDead = 4,
    humanRun_Ground = 5,
    humanWalk_Water = 6,
    trexAttack = 7,
    trexDamaged = 8,
    trexDead = 9,
    trexRoar = 10,
    trexRun_Ground = 11,
    trexWalk_Water = 12,
    getItem = 13,
    usedPotion = 14,
    onClickBtn = 15,
    unused_01 = 16,
    explosion_00 = 17,
    explosion_01 = 18
};

enum class SpriteType : int32_t {
    Icon_Minimap_Mine = 0,
    Icon_Profile_Spectator = 1,
    Icon_Profile_Human = 2,
    Icon_Profile_Dino = 3,
    Icon_Profile_RIP = 4,
    Icon_Minimap_RIP = 5,
    Icon_Item_None = 6,
    Icon_Item_Steampack = 7,
    Icon_Item_Stamina_Potion = 8,
    Icon_Item_Active_GPS = 9,
    Icon_Item_Bullet_Grenade = 10,
    Icon_Item_Bullet_Spear = 11,
    Icon_Item_Skill_Dino_Roar = 12
};

enum class ColorType : int32_t { White = 0, Red = 1, Green = 2, Yellow = 3 };

enum class PerfomanceLevel : int32_t { Ultra = 0, High = 1, Medium = 2, Low = 3 };

enum class SocialBehavior : int32_t { None = 0, SaveData = 1, LoadData = 2 };

// Value 0 has no fixed name in the game's data; "Create" says when such a component sends.
enum class SendEventType : int32_t { Create = 0, Button = 1 };

inline constexpr int32_t SKIN_COUNT = 32;
inline constexpr int32_t LANGUAGE_COUNT = 13;

// For each enumeration X: ToName(X) gives its enumerator's name, XFromName parses one (exact,
// case-sensitive), and XFromInt checks a raw value, throwing std::out_of_range that names the
// argument, because values arrive from the network, the save file and scene settings.
#define MOORWAKE_ENUM_TEXT(X)                                                                                \
    std::string_view ToName(X value);                                                                        \
    std::optional<X> X##FromName(std::string_view name);                                                     \
    X X##FromInt(int32_t value, std::string_view argumentName = "value");

MOORWAKE_ENUM_TEXT(ServerCode)
MOORWAKE_ENUM_TEXT(LanguageCode)
MOORWAKE_ENUM_TEXT(SkinName)
MOORWAKE_ENUM_TEXT(UserHashKey)
MOORWAKE_ENUM_TEXT(GameEndReason)
MOORWAKE_ENUM_TEXT(PopupType)
MOORWAKE_ENUM_TEXT(CharType)
MOORWAKE_ENUM_TEXT(GameState)
MOORWAKE_ENUM_TEXT(ConnectBehavior)
MOORWAKE_ENUM_TEXT(DeathType)
MOORWAKE_ENUM_TEXT(DebuffType)
MOORWAKE_ENUM_TEXT(RPCCmd)
MOORWAKE_ENUM_TEXT(EmoteType)
MOORWAKE_ENUM_TEXT(ItemGroup)
MOORWAKE_ENUM_TEXT(ItemType)
MOORWAKE_ENUM_TEXT(CFXType)
MOORWAKE_ENUM_TEXT(SFXType)
MOORWAKE_ENUM_TEXT(SpriteType)
MOORWAKE_ENUM_TEXT(ColorType)
MOORWAKE_ENUM_TEXT(PerfomanceLevel)
MOORWAKE_ENUM_TEXT(SocialBehavior)
MOORWAKE_ENUM_TEXT(SendEventType)

#undef MOORWAKE_ENUM_TEXT

// The region handed to the networking service: empty for `best`, which lets the service choose.
std::string ServerCodeToRegion(ServerCode code);

// Attack and death sounds follow the character's sex, which the skin's name tells ("man_..." or
// "woman_..."). Throws std::out_of_range for an index that is no skin.
bool IsMaleSkin(int32_t skinIdx);

// One player as listed in a match result.
struct PlayerAttribute {
    std::string nickname;
    std::string userId;

    bool operator==(const PlayerAttribute&) const = default;
};

} // namespace moorwake::game
