// The seven data tables of one game world, read on first use and held for the whole run.
#pragma once

#include "game/boot/CSVReader.h"
#include "game/boot/Enums.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace moorwake::game {

// One per World: several worlds in one process each hold their own tables and language.
// Every table stays absent until first read; an accessor that finds its table absent reads it
// on the spot, so a lookup made before the boot finished still works. Loading a table either
// succeeds as a whole or throws DataTableError and leaves the table absent.
// Used on the world's main thread only.
class DataPool {
  public:
    using LanguageSource = std::function<LanguageCode()>;

    static constexpr std::string_view FILE_NAME_DATA_SKIN = "data_skin";
    static constexpr std::string_view FILE_NAME_DATA_SKIN_NAME = "data_skin_name";
    static constexpr std::string_view FILE_NAME_DATA_LEVEL = "data_level";
    static constexpr std::string_view FILE_NAME_DATA_ITEM = "data_item";
    static constexpr std::string_view FILE_NAME_DATA_BULLET = "data_bullet";
    static constexpr std::string_view FILE_NAME_DATA_CLIENT = "data_language";
    static constexpr std::string_view FILE_NAME_DATA_SERVER_NAME = "data_server_name";

    static constexpr std::string_view KEY_COLUMN_ITEM_TYPE = "ItemType";
    static constexpr std::string_view ALIAS_LANGUAGE_NAME = "LANGUAGE_NAME";

    // The text keys the code looks up by name; the scenes' labels add their own.
    static constexpr std::array<std::string_view, 66> REQUIRED_TEXT_KEYS{
        "NOTICE_TITLE_ERROR",
        "NOTICE_TITLE_ALERT",
        "NOTICE_CONTENT_INTERNET_DISCONNECTED",
        "NOTICE_CONTENT_ROOM_SERVER_NO_ANSWER",
        "NOTICE_CONTENT_ROOM_NAME_EMPTY",
        "NOTICE_CONTENT_ROOM_IS_FULL",
        "NOTICE_CONTENT_ROOM_NOT_EXIST",
        "NOTICE_CONTENT_SERVER_IS_FULL",
        "NOTICE_CONTENT_ROOM_CLOSED",
        "NOTICE_CONTENT_LOGIN_FAIL",
        "NOTICE_CONTENT_SAVE_SUCCESS",
        "NOTICE_CONTENT_SAVE_FAIL",
        "NOTICE_CONTENT_LOAD_SUCCESS",
        "NOTICE_CONTENT_LOAD_FAIL",
        "NOTICE_CONTENT_PURCHASE_SUCCESS",
        "NOTICE_CONTENT_PURCHASE_FAIL",
        "NOTICE_CONTENT_PURCHASE_NOT_ENOUGH",
        "REWARD_EXHAUST",
        "SKIN_BTN_EQUIP",
        "SKIN_BTN_EQUIPPED",
        "OPTION_GUIDE_GRENADE_CONTENT",
        "OPTION_GUIDE_ATTACK_CONTENT",
        "CHAT_PRIVATE",
        "CHAT_JOIN_ROOM",
        "CHAT_JOIN_PLAYER",
        "CHAT_LEFT_PLAYER",
        "RESULT_MISSING",
        "TOP_NOTICE_TXT_WAIT",
        "TOP_NOTICE_TXT_PRESS_START",
        "TOP_NOTICE_TXT_WAIT_MASTER",
        "TOP_NOTICE_TXT_ON_START",
        "TOP_NOTICE_TXT_ON_REVOKE",
        "TOP_NOTICE_TXT_DINO_SOON",
        "TOP_NOTICE_TXT_SET_DINO",
        "TOP_NOTICE_TXT_IM_DINO",
        "TOP_NOTICE_TXT_FEVER",
        "TOP_NOTICE_TXT_DEAD_DINO1",
        "TOP_NOTICE_TXT_DEAD_DINO2",
        "TOP_NOTICE_TXT_DEAD_HUNGRY",
        "TOP_NOTICE_TXT_GAME_END_TIME_END",
        "TOP_NOTICE_TXT_GAME_END_HUMAN_WIN",
        "TOP_NOTICE_TXT_GAME_END_DINO_WIN",
        "TOP_NOTICE_TXT_GAME_END_HUMAN_LEFT",
        "TOP_NOTICE_TXT_GAME_END_DINO_LEFT",
        "TOP_NOTICE_TXT_WIN",
        "TOP_NOTICE_TXT_LOSE",
        "MD_NOTICE_TXT_ITEM_GIVE",
        "MD_NOTICE_TXT_ITEM_ACTIVE_GPS",
        "MD_NOTICE_TXT_ITEM_ACTIVE_GRENADE",
        "MD_NOTICE_TXT_ITEM_ACTIVE_POTION_STAMINA",
        "MD_NOTICE_TXT_ITEM_ACTIVE_POTION_STEAMPACK",
        "MD_NOTICE_TXT_ITEM_ACTIVE_SPEAR",
        "MD_NOTICE_TXT_SKILL_ACTIVE_TREX_HUMAN",
        "MD_NOTICE_TXT_SKILL_ACTIVE_TREX_MINE",
        "MD_NOTICE_TXT_FOOD_EAT",
        "MD_NOTICE_TXT_HUNGER_DANGER",
        "MD_NOTICE_TXT_HUNGER_WARNING",
        "MD_NOTICE_TXT_STUN",
        "MD_NOTICE_TXT_COLLISION",
        "MD_NOTICE_TXT_GHOST",
        "ITEM_GPS",
        "ITEM_POTION_STEAMPACK",
        "POTION_STAMINA",
        "ITEM_FOOD_APPLE",
        "ITEM_FOOD_MEAT",
        "ITEM_FOOD_HAM",
    };

    // `dataDir` holds the tables (the assets' "Data" folder); `currentLanguage` tells which
    // language column the text tables are read in when an accessor reads them on demand.
    DataPool(std::filesystem::path dataDir, LanguageSource currentLanguage);

    const std::filesystem::path& DataDir() const { return dataDir; }

    const TableRowList& SkinData();
    void SetSkinData(TableRowList rows);

    const AliasMap& GetSkinNameData(LanguageCode languageHeader);
    void SetSkinNameData(AliasMap map);

    const TableRowList& GetLevelData();
    void SetLevelData(TableRowList rows);

    // The attribute's number for the item, or 0 when the row, the column or the number is missing.
    float GetItemData(ItemType itemType, std::string_view attribute);
    void SetItemData(KeyedRows rows);
    float GetBulletData(ItemType itemType, std::string_view attribute);
    void SetBulletData(KeyedRows rows);

    // The text of `alias` in the current language, or `alias` itself when the table lacks it,
    // so an untranslated key shows as its own name.
    std::string GetClientAliasData(std::string_view alias);
    bool FindTextAlias(std::string_view alias);
    void SetClientData(AliasMap map);

    std::string GetServerNameAliasData(std::string_view alias);
    void SetServerNameData(AliasMap map);

    // That language's name written in itself; throws std::out_of_range when the row lacks it.
    const std::string& GetSpecificLanguageName(LanguageCode languageHeader);
    void SetSpecificLanguageNameData(AliasMap map);

    // Reads the text table afresh in `languageHeader` without touching the held one; throws
    // std::out_of_range when the key is missing.
    std::string GetSpecificLanguageClientData(LanguageCode languageHeader, std::string_view alias) const;

    bool IsLanguageDataNull() const { return !clientData || !languageNameData; }
    bool IsServerNameDataNull() const { return !serverNameData; }
    bool IsSkinDataNull() const { return !skinData; }
    bool IsSkinNameDataNull() const { return !skinNameData; }
    bool IsLevelDataNull() const { return !levelData; }
    bool IsItemDataNull() const { return !itemData; }
    bool IsBulletDataNull() const { return !bulletData; }

    // The boot's loaders: read the table now, even if it is held already.
    void LoadSkinData();
    void LoadSkinNameData(LanguageCode languageHeader);
    void LoadLevelData();
    void LoadItemData();
    void LoadBulletData();
    // The language-name row, then the text map in `languageHeader`.
    void LoadLanguageData(LanguageCode languageHeader);
    void LoadServerNameData(LanguageCode languageHeader);

    // A language change: the text, region-name and skin-name maps are re-read in the new
    // language; all three are read before any is replaced, so a failure keeps the old ones.
    void ReloadLanguageTables(LanguageCode languageHeader);

    // Checks the content the game relies on beyond the format rules (one row per skin, levels
    // in order from 0, drop weights, every language present, ...). Reads every table first.
    // Throws DataTableError naming the file, the line and the rule.
    void ValidateAll();

  private:
    TableFile LoadFile(std::string_view name) const;
    const AliasMap& ClientData();
    float NumberIn(const KeyedRows& rows, ItemType itemType, std::string_view attribute) const;

    std::filesystem::path dataDir;
    LanguageSource currentLanguage;

    std::optional<TableRowList> skinData;
    std::optional<AliasMap> skinNameData;
    std::optional<TableRowList> levelData;
    std::optional<KeyedRows> itemData;
    std::optional<KeyedRows> bulletData;
    std::optional<AliasMap> clientData;
    std::optional<AliasMap> serverNameData;
    std::optional<AliasMap> languageNameData;
};

} // namespace moorwake::game
