// The tables the game ships with: they load, validate, and hold a real text in every language.
#include "TempDataDir.h"
#include "game/boot/DataPool.h"
#include "game/ui/text/DataText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace moorwake::game {
namespace {

using testing::TempDataDir;

// Checks the real tables in two ways. A DataPool on the shipped directory covers validation,
// numbers and lookups as the game does them, but it holds one language at a time. ReadTexts
// therefore parses a table directly for a given language, so that translations can be set beside
// the English ones, with Placeholders reducing a text to its indices. Most checks loop over all
// language codes, so a new language is covered as soon as LANGUAGE_COUNT includes it.
std::vector<LanguageCode> AllLanguages() {
    std::vector<LanguageCode> languages;
    for (int32_t code = 0; code < LANGUAGE_COUNT; ++code) {
        languages.push_back(LanguageCodeFromInt(code));
    }
    return languages;
}

AliasMap ReadTexts(std::string_view table, LanguageCode language) {
    // The enumerator's name is also the column header, so ToName picks the column. The file is
    // parsed again on each call and nothing is shared with the pool.
    return CSVReader::ReadAliasDic(CSVReader::Load(TempDataDir::ShippedDir(), table), ToName(language));
}

// The placeholder indices of a text in order of appearance; -1 marks an "@" without an index.
std::vector<int> Placeholders(const std::string& text) {
    std::vector<int> indices;
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        // The bound is tested before the next character is read, so a text ending in "@" gives -1.
        // Only one digit counts: "@1 before @0" gives 1, 0, and "@10" would give 1.
        const bool digit = at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9';
        indices.push_back(digit ? text[at + 1] - '0' : -1);
    }
    return indices;
}

class ShippedTablesTest : public ::testing::Test {
  protected:
    LanguageCode language = LanguageCode::eng;
    // Uses `language`, so it is declared after it. The callback is asked at read time and reports
    // eng unless a test changes the member.
    DataPool pool{TempDataDir::ShippedDir(), [this] { return language; }};
};

TEST_F(ShippedTablesTest, LoadAndValidate) {
    EXPECT_NO_THROW(pool.ValidateAll());
}

TEST_F(ShippedTablesTest, FirstTwoSkinsAreFreeAndTheRestRise) {
    const auto& skins = pool.SkinData();
    // Stops the test on a wrong count, because the lines below index the rows directly.
    ASSERT_EQ(skins.size(), static_cast<size_t>(SKIN_COUNT));
    EXPECT_EQ(skins[0].at("price"), "0");
    EXPECT_EQ(skins[1].at("price"), "0");
    // Starting at 0 means that the third skin must already cost something.
    int32_t previous = 0;
    for (size_t i = 2; i < skins.size(); ++i) {
        // A price that does not parse becomes -1, which is below any `previous` and so fails the
        // comparison.
        const int32_t price = CSVReader::ParseInteger(skins[i].at("price")).value_or(-1);
        EXPECT_GT(price, previous) << "skin " << i;
        previous = price;
    }
}

TEST_F(ShippedTablesTest, AtLeastFortyLevelsRisingFromZero) {
    const auto& levels = pool.GetLevelData();
    ASSERT_GE(levels.size(), 40U);
    EXPECT_EQ(levels[0].at("required_exp"), "0");
    for (size_t i = 1; i < levels.size(); ++i) {
        // Compares optionals, where an empty one is less than any number and nothing is less than
        // an empty one. A value that does not parse therefore fails when it stands on the right,
        // and the first row, which never does, is checked above.
        EXPECT_LT(CSVReader::ParseInteger(levels[i - 1].at("required_exp")),
                  CSVReader::ParseInteger(levels[i].at("required_exp")));
    }
}

TEST_F(ShippedTablesTest, DropWeightsMakeOneHundredPerZoneKind) {
    // A missing row or column counts as 0 in GetItemData, so a misspelled item shows up as a sum
    // below 100.
    const float food = pool.GetItemData(ItemType::Food_Apple, "dropProbability") +
                       pool.GetItemData(ItemType::Food_Meat, "dropProbability") +
                       pool.GetItemData(ItemType::Food_Ham, "dropProbability");
    // The grenade is named as a bullet but shares its drop weights with the active items, not with
    // the food.
    const float active = pool.GetItemData(ItemType::Bullet_Grenade, "dropProbability") +
                         pool.GetItemData(ItemType::Active_Potion_SteamPack, "dropProbability") +
                         pool.GetItemData(ItemType::Active_GPS, "dropProbability");
    EXPECT_FLOAT_EQ(food, 100.0F);
    EXPECT_FLOAT_EQ(active, 100.0F);
    for (const ItemType weapon : {ItemType::Bullet_Grenade, ItemType::Bullet_Spear}) {
        // Since 0 is also the fallback for a missing row, a value above 0 proves that the weapon
        // has its row and column.
        EXPECT_GT(pool.GetBulletData(weapon, "dinoDamageValue"), 0.0F) << ToName(weapon);
        EXPECT_GT(pool.GetBulletData(weapon, "dinoStunValue"), 0.0F) << ToName(weapon);
    }
}

TEST_F(ShippedTablesTest, LanguageNamesAreWrittenInThemselves) {
    const std::map<LanguageCode, std::string> expected{
        {LanguageCode::eng, "English"},         {LanguageCode::kor, "한국어"},
        {LanguageCode::jp, "日本語"},           {LanguageCode::ms, "Bahasa Melayu"},
        {LanguageCode::id, "Bahasa Indonesia"}, {LanguageCode::th, "ไทย"},
        {LanguageCode::vi, "Tiếng Việt"},       {LanguageCode::cn_tw, "繁體中文"},
        {LanguageCode::cn_cn, "简体中文"},      {LanguageCode::es, "Español"},
        {LanguageCode::pt, "Português"},        {LanguageCode::fr, "Français"},
        {LanguageCode::de, "Deutsch"}};
    for (const auto& [code, name] : expected) {
        // The pool's language stays eng throughout, so each name must come from that language's
        // own column and not from the current one.
        EXPECT_EQ(pool.GetSpecificLanguageName(code), name);
    }
}

TEST_F(ShippedTablesTest, EveryLanguageHasItsOwnTextForEveryKey) {
    const AliasMap english = ReadTexts(DataPool::FILE_NAME_DATA_CLIENT, LanguageCode::eng);
    for (const auto& key : DataPool::REQUIRED_TEXT_KEYS) {
        EXPECT_TRUE(english.contains(key)) << key;
    }
    for (const LanguageCode code : AllLanguages()) {
        const AliasMap texts = ReadTexts(DataPool::FILE_NAME_DATA_CLIENT, code);
        // Equal sizes, together with `at` below throwing on an absent key, mean that both
        // languages have exactly the same keys.
        EXPECT_EQ(texts.size(), english.size()) << ToName(code);
        size_t translated = 0;
        for (const auto& [key, englishText] : english) {
            const std::string& text = texts.at(key);
            EXPECT_FALSE(text.empty()) << ToName(code) << " " << key;
            for (const int index : Placeholders(text)) {
                EXPECT_GE(index, 0) << ToName(code) << " " << key << ": an '@' without an index";
            }
            translated += text != englishText ? 1 : 0;
        }
        if (code != LanguageCode::eng) {
            // More than 80 percent of the texts must differ from English, written without
            // division: of 100 keys 81 pass and 80 do not. The rest leaves room for words that are
            // the same in both languages.
            EXPECT_GT(translated * 10, english.size() * 8) << ToName(code) << " looks copied from English";
        }
    }
}

// Filling every placeholder must show each value once and leave no "@" behind, whatever the
// language's word order.
TEST_F(ShippedTablesTest, EveryPlaceholderTakesItsValue) {
    const AliasMap english = ReadTexts(DataPool::FILE_NAME_DATA_CLIENT, LanguageCode::eng);
    for (const LanguageCode code : AllLanguages()) {
        for (const auto& [key, text] : ReadTexts(DataPool::FILE_NAME_DATA_CLIENT, code)) {
            auto englishIndices = Placeholders(english.at(key));
            auto indices = Placeholders(text);
            // Sorting ignores word order but keeps repeats, so "@1 before @0" matches "@0 and @1",
            // while a text that uses "@0" twice does not.
            std::sort(englishIndices.begin(), englishIndices.end());
            std::sort(indices.begin(), indices.end());
            EXPECT_EQ(indices, englishIndices) << ToName(code) << " " << key;
            if (indices.empty()) {
                continue;
            }
            // Two values serve the indices 0 and 1, and `values[index]` below relies on no text
            // using a higher one.
            const std::vector<std::string> values{"<value0>", "<value1>"};
            const auto filled = DataText::FillPlaceholders(text, values);
            // Has to stop the test, because the optional is dereferenced on the next line.
            ASSERT_TRUE(filled.has_value()) << ToName(code) << " " << key;
            EXPECT_EQ(filled->find('@'), std::string::npos) << *filled;
            for (const int index : indices) {
                EXPECT_NE(filled->find(values[static_cast<size_t>(index)]), std::string::npos)
                    << ToName(code) << " " << key << ": " << *filled;
            }
        }
    }
}

TEST_F(ShippedTablesTest, SkinAndRegionNamesExistInEveryLanguage) {
    const AliasMap englishSkins = ReadTexts(DataPool::FILE_NAME_DATA_SKIN_NAME, LanguageCode::eng);
    for (const LanguageCode code : AllLanguages()) {
        const AliasMap skins = ReadTexts(DataPool::FILE_NAME_DATA_SKIN_NAME, code);
        size_t translated = 0;
        for (int32_t skin = 0; skin < SKIN_COUNT; ++skin) {
            // The skin names are keyed by the skin's index written as text; a missing index
            // throws.
            const std::string& name = skins.at(std::to_string(skin));
            EXPECT_FALSE(name.empty());
            translated += name != englishSkins.at(std::to_string(skin)) ? 1 : 0;
        }
        if (code != LanguageCode::eng) {
            // More than 60 percent must differ, a lower bar than for the texts. With 32 skins the
            // limit is 192, so 20 translated names pass and 19 do not.
            EXPECT_GT(translated * 10, static_cast<size_t>(SKIN_COUNT) * 6) << ToName(code);
        }
        const AliasMap regions = ReadTexts(DataPool::FILE_NAME_DATA_SERVER_NAME, code);
        // Six is the number of ServerCode values, and each one's name is the key of its row.
        for (int32_t region = 0; region < 6; ++region) {
            EXPECT_FALSE(regions.at(std::string(ToName(ServerCodeFromInt(region)))).empty());
        }
    }
}

TEST_F(ShippedTablesTest, GuideShowsTheWeaponValuesInEveryLanguage) {
    for (const LanguageCode code : AllLanguages()) {
        // Switches the held tables directly, while the `language` member stays eng.
        pool.ReloadLanguageTables(code);
        const std::string text = DataText::GetTextValue(pool, "OPTION_GUIDE_GRENADE_CONTENT", {"15", "2.5"});
        // GetTextValue returns the bare alias when the key is missing or values are too few, so
        // getting the alias back would mean that the guide text was not filled.
        EXPECT_NE(text, "OPTION_GUIDE_GRENADE_CONTENT");
        EXPECT_NE(text.find("15"), std::string::npos) << text;
        EXPECT_NE(text.find("2.5"), std::string::npos) << text;
    }
}

} // namespace
} // namespace moorwake::game
