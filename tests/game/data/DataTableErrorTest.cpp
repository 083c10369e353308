// A missing or malformed table is one clear error naming the file, the line and the rule.
#include "TempDataDir.h"
#include "game/boot/DataPool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace moorwake::game {
namespace {

using ::testing::HasSubstr;
using testing::TempDataDir;

// Feeds broken tables to the readers and compares the resulting error text. ErrorOf runs one read
// and turns a DataTableError into its message, or into a fixed text when nothing is thrown. Three
// parameterised suites build on it: format rules on text in memory, number columns checked as a
// DataPool loads a table, and ValidateAll on copies of the shipped tables with one edit each. The
// single tests cover a short row that is allowed, missing files, and loading again after a
// failure.
std::string ErrorOf(const std::function<void()>& read) {
    try {
        // Any other exception type leaves this function, and gtest then reports the test as
        // failed.
        read();
    } catch (const DataTableError& error) {
        return error.what();
    }
    // Matches none of the expected messages, so a read that wrongly succeeds fails the comparison.
    return "no error";
}

struct FormatCase {
    // Becomes the last part of the test name, so it must be unique within its suite and hold only
    // letters, digits or underscores.
    const char* label;
    const char* text;
    std::function<void(const TableFile&)> read;
    const char* expected;
};

// The four readers need different amounts of a row. This one takes every column by its header
// name, which is why a repeated column name is an error for it.
const auto LIST = [](const TableFile& file) { CSVReader::ReadHeaderDicList(file); };
// Uses column k as the key and needs the attribute columns too, so a row "B,N" under "k,n,v" is
// too short.
const auto KEYED = [](const TableFile& file) { CSVReader::ReadCustomDic(file, "k"); };
// Needs only the alias and the kor column, so a row may end early as long as it reaches kor.
const auto ALIAS_KOR = [](const TableFile& file) { CSVReader::ReadAliasDic(file, "kor"); };
// Looks for the row whose alias is NAME. In its case that row has 2 of 3 fields, and all three are
// required.
const auto ROW_NAME = [](const TableFile& file) { CSVReader::ReadAliasByHeaderDic(file, "NAME"); };

class FormatRules : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatRules, NameFileLineAndRule) {
    const FormatCase& c = GetParam();
    // The whole message is compared, so a change of wording in the reader has to be repeated in
    // the table of cases.
    EXPECT_EQ(ErrorOf([&] { c.read(TableFile{"t.csv", c.text}); }), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FormatRules,
    ::testing::Values(
        FormatCase{"Empty", "", LIST, "t.csv:1: missing header row"},
        FormatCase{"BlankLine", "a,b\n1,2\n\n3,4", LIST, "t.csv:3: blank line"},
        FormatCase{"BlankCrlfLine", "a,b\r\n1,2\r\n\r\n", KEYED, "t.csv:3: blank line"},
        FormatCase{"BlankHeader", "\na,b", ALIAS_KOR, "t.csv:1: blank line"},
        FormatCase{"TooManyFields", "a,b\n1,2\n1,2,3", LIST,
                   "t.csv:3: row has 3 fields, more than the header's 2"},
        FormatCase{"TooManyFieldsInAliasTable", "alias,kor\nK,x,y", ALIAS_KOR,
                   "t.csv:2: row has 3 fields, more than the header's 2"},
        FormatCase{"DuplicateColumnInList", "a,b,a\n1,2,3", LIST, "t.csv:1: column name 'a' appears twice"},
        FormatCase{"ShortKeyedRow", "k,n,v\nA,N,1\nB,N", KEYED,
                   "t.csv:3: row has 2 fields but 3 are needed for the key and attribute columns"},
        FormatCase{"ShortAliasRow", "alias,eng,kor\nK,hello", ALIAS_KOR,
                   "t.csv:2: row has 2 fields but 3 are needed for the alias and 'kor' columns"},
        FormatCase{"ShortMatchingRow", "alias,eng,kor\nX,x,y\nNAME,English", ROW_NAME,
                   "t.csv:3: row has 2 fields but 3 are needed for every column of the 'NAME' row"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(DataTableErrorTest, ShortAliasRowIsFineWhenTheReadColumnIsPresent) {
    // The row has 2 fields and eng is the second column, so nothing is missing. The same row read
    // for kor is the ShortAliasRow case above.
    const auto texts = CSVReader::ReadAliasDic(TableFile{"t.csv", "alias,eng,kor\nK,hello"}, "eng");
    EXPECT_EQ(texts.at("K"), "hello");
}

TEST(DataTableErrorTest, MissingFileNamesTheFile) {
    TempDataDir dir;
    // The directory is left empty, so whichever table is asked for first cannot be opened.
    DataPool pool(dir.Path(), [] { return LanguageCode::eng; });
    EXPECT_THAT(ErrorOf([&] { pool.SkinData(); }), HasSubstr("data_skin.csv: cannot open"));
    // The fallback to the key covers a missing row, not a missing file, which is still an error.
    EXPECT_THAT(ErrorOf([&] { pool.GetClientAliasData("X"); }), HasSubstr("data_language.csv: cannot open"));
}

struct NumberCase {
    const char* label;
    const char* table;
    const char* text;
    std::function<void(DataPool&)> read;
    const char* expected;
};

class NumericColumns : public ::testing::TestWithParam<NumberCase> {};

// A number column that does not parse would show as 0 in the shop or the level bar.
TEST_P(NumericColumns, RejectNonNumbersAtLoadAndKeepTheTableAbsent) {
    const NumberCase& c = GetParam();
    TempDataDir dir;
    // Only the table under test is written, so the read in each case must not depend on other
    // tables.
    dir.Write(c.table, c.text);
    DataPool pool(dir.Path(), [] { return LanguageCode::eng; });
    EXPECT_EQ(ErrorOf([&] { c.read(pool); }), c.expected);
    // The rejected table must be absent too: a failed load leaves nothing half filled behind.
    EXPECT_TRUE(pool.IsSkinDataNull() && pool.IsLevelDataNull() && pool.IsItemDataNull() &&
                pool.IsBulletDataNull());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, NumericColumns,
    ::testing::Values(
        NumberCase{"Price", "data_skin", "index,name,price\n0,a,0\n1,b,free",
                   [](DataPool& p) { p.SkinData(); },
                   "data_skin.csv:3: price must be a whole number (got 'free')"},
        NumberCase{"Level", "data_level", "level,required_exp\n1,0\n2.5,10",
                   [](DataPool& p) { p.GetLevelData(); },
                   "data_level.csv:3: level must be a whole number (got '2.5')"},
        NumberCase{"RequiredExp", "data_level", "level,required_exp\n1,0\n2, 100",
                   [](DataPool& p) { p.GetLevelData(); },
                   "data_level.csv:3: required_exp must be a whole number (got ' 100')"},
        NumberCase{"DropProbability", "data_item", "ItemType,name,dropProbability\nFood_Apple,Apple,50%",
                   [](DataPool& p) { p.GetItemData(ItemType::Food_Apple, "dropProbability"); },
                   "data_item.csv:2: dropProbability must be a decimal number (got '50%')"},
        NumberCase{
            "DinoStunValue", "data_bullet",
            "ItemType,name,dinoDamageValue,dinoStunValue\nBullet_Spear,Spear,5,0.5\nBullet_Grenade,G,15,3s",
            [](DataPool& p) { p.GetBulletData(ItemType::Bullet_Spear, "dinoStunValue"); },
            "data_bullet.csv:3: dinoStunValue must be a decimal number (got '3s')"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(DataTableErrorTest, AFixedTableLoadsAfterAFailedRead) {
    TempDataDir dir;
    dir.Write("data_level", "level,required_exp\n1,0\n\n");
    DataPool pool(dir.Path(), [] { return LanguageCode::eng; });
    EXPECT_THROW(pool.GetLevelData(), DataTableError);
    EXPECT_TRUE(pool.IsLevelDataNull());
    dir.Write("data_level", "level,required_exp\n1,0\n2,100\n");
    // The failed read stored nothing, so this call opens the file again and sees the two rows.
    EXPECT_EQ(pool.GetLevelData().size(), 2U);
}

struct ContentCase {
    const char* label;
    const char* table;
    // Takes the full text of the shipped table and returns it with one thing broken.
    std::function<std::string(std::string)> edit;
    const char* expected;
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // If a shipped table changes and `from` disappears, the edit would do nothing. This names the
    // text that was not found, so the case can be updated.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Drops the data row that starts with `prefix`.
std::string RemoveLine(std::string text, const std::string& prefix) {
    // The line break in front ties the prefix to the start of a row, so "6," does not match inside
    // "16,". The header can never match, as no line break precedes it.
    const size_t at = text.find("\n" + prefix);
    EXPECT_NE(at, std::string::npos) << prefix;
    if (at == std::string::npos) {
        return text;
    }
    const size_t end = text.find('\n', at + 1);
    // Removes the row with its own line break and keeps the one before it. In "a\n6,x\n7,y" `at`
    // is 1 and `end` is 5, so 4 characters go from position 2 and "a\n7,y" is left. For a last row
    // without a line break the count is huge, and erase stops at the end of the text.
    return text.erase(at + 1, end - at);
}

class ContentRules : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentRules, ValidateAllNamesFileLineAndRule) {
    const ContentCase& c = GetParam();
    TempDataDir dir;
    dir.CopyShippedTables();
    // Must follow the copy, since it reads the shipped text and overwrites it. The other tables
    // stay intact, so the expected message can only come from this edit.
    dir.Write(c.table, c.edit(dir.Read(c.table)));
    DataPool pool(dir.Path(), [] { return LanguageCode::eng; });
    EXPECT_EQ(ErrorOf([&] { pool.ValidateAll(); }), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedTablesBroken, ContentRules,
    ::testing::Values(
        ContentCase{"LevelGap", "data_level", [](std::string csv) { return RemoveLine(csv, "6,"); },
                    "data_level.csv:7: level must equal the row position (expected 6, got 7)"},
        ContentCase{"FirstLevelNotZero", "data_level",
                    [](std::string csv) { return Replace(csv, "\n1,0\n", "\n1,5\n"); },
                    "data_level.csv:2: required_exp of the first level must be 0 (got 5)"},
        ContentCase{"LevelsNotRising", "data_level",
                    [](std::string csv) { return Replace(csv, "\n3,210\n", "\n3,100\n"); },
                    "data_level.csv:4: required_exp must rise from row to row (100 then 100)"},
        ContentCase{"SkinMissing", "data_skin",
                    [](std::string csv) { return Replace(csv, "31,woman_ninja,6000\n", ""); },
                    "data_skin.csv:33: one row per skin expected (32 rows, got 31)"},
        ContentCase{"NegativePrice", "data_skin",
                    [](std::string csv) { return Replace(csv, ",man_casual,300", ",man_casual,-300"); },
                    "data_skin.csv:4: price must not be negative"},
        ContentCase{"FoodWeights", "data_item",
                    [](std::string csv) { return Replace(csv, "Food_Ham,Ham,20", "Food_Ham,Ham,10"); },
                    "data_item.csv:5: food drop weights must sum to 100 (got 90)"},
        ContentCase{"ActiveItemMissing", "data_item",
                    [](std::string csv) { return Replace(csv, "Active_GPS,", "Active_GPX,"); },
                    "data_item.csv: no row for 'Active_GPS'"},
        ContentCase{"SpearMissing", "data_bullet",
                    [](std::string csv) { return Replace(csv, "Bullet_Spear,", "Bullet_Spea,"); },
                    "data_bullet.csv: no row for 'Bullet_Spear'"},
        ContentCase{"TextKeyMissing", "data_language",
                    [](std::string csv) { return Replace(csv, "\nCHAT_PRIVATE,", "\nCHAT_PRIVAT,"); },
                    "data_language.csv: no row for alias 'CHAT_PRIVATE'"},
        ContentCase{"TextEmpty", "data_language",
                    [](std::string csv) { return Replace(csv, ",Anlegen\n", ",\n"); },
                    "data_language.csv:19: alias 'SKIN_BTN_EQUIP' has no 'de' text"},
        ContentCase{"LanguageColumnMissing", "data_server_name",
                    [](std::string csv) { return Replace(csv, ",fr,de\n", ",fr,dee\n"); },
                    "data_server_name.csv:1: missing column 'de'"},
        ContentCase{"SkinNameMissing", "data_skin_name",
                    [](std::string csv) { return Replace(csv, "\n31,", "\n32,"); },
                    "data_skin_name.csv: no row for alias '31'"},
        // Damaged bytes in text fields and headers, and a second row for one alias.
        ContentCase{
            "NulInSkinName", "data_skin_name",
            [](std::string csv) { return Replace(csv, ",Cavewoman,", std::string(",Cave\0woman,", 13)); },
            "data_skin_name.csv:3: field 2 holds a NUL byte"},
        ContentCase{"ByteOrderMarkOfUtf16InText", "data_language",
                    [](std::string csv) {
                        return Replace(csv, "NOTICE_TITLE_ERROR,Error,",
                                       "NOTICE_TITLE_ERROR,\xff\xfe"
                                       "Error,");
                    },
                    "data_language.csv:3: field 2 is not valid UTF-8"},
        ContentCase{
            "NulInServerName", "data_server_name",
            [](std::string csv) { return Replace(csv, "asia,Asia,", std::string("asia,As\0ia,", 11)); },
            "data_server_name.csv:3: field 2 holds a NUL byte"},
        ContentCase{"CutSequenceInSkinHeader", "data_skin",
                    [](std::string csv) { return Replace(csv, "index,name,price", "index,na\xc3me,price"); },
                    "data_skin.csv:1: field 2 is not valid UTF-8"},
        ContentCase{"SkinAliasTwice", "data_skin_name",
                    [](std::string csv) { return Replace(csv, "\n31,", "\n5,Twice\n31,"); },
                    "data_skin_name.csv:33: alias '5' appears again (first on line 7)"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

} // namespace
} // namespace moorwake::game
