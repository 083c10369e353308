// The tables of one world: read on demand, looked up with fallbacks, re-read on a language change.
#include "game/boot/DataPool.h"
#include "TempDataDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace moorwake::game {
namespace {

using testing::TempDataDir;

// Each test runs against a new temporary directory of seven small CSV tables and a pool that reads
// from it. The pool asks a callback for the language, so a test sets `language` before the first
// text lookup to decide which column is read. The tests then remove or rewrite files, reload, or
// call setters, and use the lookups to see whether the pool serves its held table or the file.
class DataPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("data_skin",
                  "index,name,price\n0,man_prehistoric,0\n1,woman_prehistoric,0\n2,man_casual,300\n");
        dir.Write("data_skin_name", "alias,eng,kor\n0,Caveman,원시인\n1,Cavewoman,원시인 여자\n");
        dir.Write("data_level", "level,required_exp\n1,0\n2,100\n3,250\n");
        // Food_Apple appears twice, with weights 35 and 99; the lookup test expects 35, so the
        // first row of a repeated key wins. The non-numeric note column must not stop the table
        // from loading.
        dir.Write("data_item",
                  "ItemType,name,dropProbability,note\nFood_Apple,Apple,35,ripe\nFood_Apple,Apple,99,dup\n"
                  "Food_Meat,Meat,12.5,x\n");
        dir.Write("data_bullet", "ItemType,name,dinoDamageValue,dinoStunValue\nBullet_Spear,Spear,5,0.5\n");
        dir.Write("data_language",
                  "alias,eng,kor\nLANGUAGE_NAME,English,한국어\nITEM_GPS,Locator,추적기\n"
                  "BOOT_UPDATE_CONTENT,New version.\\nPlease update.,새 버전.\\n업데이트하세요.\n");
        dir.Write("data_server_name", "alias,eng,kor\nbest,Best Region,최적 지역\nkr,Korea,한국\n");
    }

    TempDataDir dir;
    LanguageCode language = LanguageCode::eng;
    // Declared after `dir` and `language` because members are built in that order and this
    // initializer uses the path. The pool exists before SetUp writes any file, which works because
    // tables are read on demand.
    DataPool pool{dir.Path(), [this] { return language; }};
};

TEST_F(DataPoolTest, TablesAreAbsentUntilFirstRead) {
    EXPECT_TRUE(pool.IsSkinDataNull());
    EXPECT_TRUE(pool.IsLevelDataNull());
    EXPECT_TRUE(pool.IsLanguageDataNull());
    EXPECT_TRUE(pool.IsServerNameDataNull());
    ASSERT_EQ(pool.SkinData().size(), 3U);
    EXPECT_EQ(pool.SkinData()[2].at("price"), "300");
    EXPECT_FALSE(pool.IsSkinDataNull());
    // Reading the skins must not pull in other tables.
    EXPECT_TRUE(pool.IsLevelDataNull());
    EXPECT_EQ(pool.GetLevelData()[2].at("required_exp"), "250");
}

TEST_F(DataPoolTest, HeldTablesAreNotReadAgain) {
    pool.SkinData();
    // With the file gone a second read would throw, so getting three rows again proves the held
    // table was used.
    dir.Remove("data_skin");
    EXPECT_EQ(pool.SkinData().size(), 3U);
}

TEST_F(DataPoolTest, ItemAndBulletNumbersFallBackToZero) {
    EXPECT_FLOAT_EQ(pool.GetItemData(ItemType::Food_Apple, "dropProbability"), 35.0F);
    EXPECT_FLOAT_EQ(pool.GetItemData(ItemType::Food_Meat, "dropProbability"), 12.5F);
    // Three ways to reach 0 on an existing row: text in the name column, text in the note column,
    // and a column that is not there. Food_Ham then covers a missing row.
    EXPECT_FLOAT_EQ(pool.GetItemData(ItemType::Food_Apple, "name"), 0.0F);
    EXPECT_FLOAT_EQ(pool.GetItemData(ItemType::Food_Apple, "note"), 0.0F);
    EXPECT_FLOAT_EQ(pool.GetItemData(ItemType::Food_Apple, "missing"), 0.0F);
    EXPECT_FLOAT_EQ(pool.GetItemData(ItemType::Food_Ham, "dropProbability"), 0.0F);
    EXPECT_FLOAT_EQ(pool.GetBulletData(ItemType::Bullet_Spear, "dinoStunValue"), 0.5F);
    EXPECT_FLOAT_EQ(pool.GetBulletData(ItemType::Bullet_Grenade, "dinoStunValue"), 0.0F);
}

TEST_F(DataPoolTest, TextLookupsUseTheCurrentLanguageAndFallBackToTheKey) {
    // Has to come before the first lookup, since the text tables are read with the language
    // reported at that moment.
    language = LanguageCode::kor;
    EXPECT_EQ(pool.GetClientAliasData("ITEM_GPS"), "추적기");
    EXPECT_EQ(pool.GetClientAliasData("BOOT_UPDATE_CONTENT"), "새 버전.\n업데이트하세요.");
    EXPECT_EQ(pool.GetClientAliasData("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_TRUE(pool.FindTextAlias("ITEM_GPS"));
    EXPECT_FALSE(pool.FindTextAlias("NO_SUCH_KEY"));
    EXPECT_EQ(pool.GetServerNameAliasData("kr"), "한국");
    EXPECT_EQ(pool.GetServerNameAliasData("usw"), "usw");
    EXPECT_EQ(pool.GetSkinNameData(LanguageCode::kor).at("1"), "원시인 여자");
}

TEST_F(DataPoolTest, LanguageChangeReReadsTheThreeLanguageTables) {
    pool.LoadLanguageData(LanguageCode::eng);
    EXPECT_EQ(pool.GetClientAliasData("ITEM_GPS"), "Locator");
    EXPECT_EQ(pool.GetServerNameAliasData("best"), "Best Region");
    EXPECT_EQ(pool.GetSkinNameData(LanguageCode::eng).at("0"), "Caveman");

    pool.ReloadLanguageTables(LanguageCode::kor);
    EXPECT_EQ(pool.GetClientAliasData("ITEM_GPS"), "추적기");
    EXPECT_EQ(pool.GetServerNameAliasData("best"), "최적 지역");
    // The skin names are already held in Korean here, so the eng argument does not select a
    // language any more.
    EXPECT_EQ(pool.GetSkinNameData(LanguageCode::eng).at("0"), "원시인");
    // The language's own name stays English although the texts are now Korean.
    EXPECT_EQ(pool.GetSpecificLanguageName(LanguageCode::eng), "English");
}

TEST_F(DataPoolTest, FailedLanguageChangeKeepsTheOldTexts) {
    pool.ReloadLanguageTables(LanguageCode::eng);
    // The row stops after the eng column, so reading kor fails. data_language still has its Korean
    // column, so "Locator" below shows that a failed reload replaces neither table.
    dir.Write("data_server_name", "alias,eng,kor\nbest,Best Region\n");
    EXPECT_THROW(pool.ReloadLanguageTables(LanguageCode::kor), DataTableError);
    EXPECT_EQ(pool.GetClientAliasData("ITEM_GPS"), "Locator");
    EXPECT_EQ(pool.GetServerNameAliasData("best"), "Best Region");
}

TEST_F(DataPoolTest, LanguageNamesAreWrittenInThemselves) {
    EXPECT_EQ(pool.GetSpecificLanguageName(LanguageCode::kor), "한국어");
    // The fixture's tables have no de column.
    EXPECT_THROW(pool.GetSpecificLanguageName(LanguageCode::de), std::out_of_range);
}

TEST_F(DataPoolTest, SpecificLanguageTextLeavesTheHeldTextsAlone) {
    EXPECT_EQ(pool.GetClientAliasData("ITEM_GPS"), "Locator");
    EXPECT_EQ(pool.GetSpecificLanguageClientData(LanguageCode::kor, "ITEM_GPS"), "추적기");
    EXPECT_EQ(pool.GetClientAliasData("ITEM_GPS"), "Locator");
    // An unknown key throws here, while GetClientAliasData would return the key itself.
    EXPECT_THROW(pool.GetSpecificLanguageClientData(LanguageCode::kor, "NO_SUCH_KEY"), std::out_of_range);
}

TEST_F(DataPoolTest, SettersReplaceTheHeldTables) {
    // Nothing has been read yet, so the setter's table counts as held and the file's "Locator" is
    // never loaded.
    pool.SetClientData({{"ITEM_GPS", "Tracker"}});
    EXPECT_EQ(pool.GetClientAliasData("ITEM_GPS"), "Tracker");
    // An empty table is still a held one: IsServerNameDataNull turns false, and kr falls back to
    // its key instead of the file's "Korea".
    pool.SetServerNameData({});
    EXPECT_FALSE(pool.IsServerNameDataNull());
    EXPECT_EQ(pool.GetServerNameAliasData("kr"), "kr");
    pool.SetSpecificLanguageNameData({{"de", "Deutsch"}});
    EXPECT_EQ(pool.GetSpecificLanguageName(LanguageCode::de), "Deutsch");
    pool.SetSkinData({});
    EXPECT_TRUE(pool.SkinData().empty());
}

TEST_F(DataPoolTest, TwoWorldsHoldTheirOwnTables) {
    LanguageCode otherLanguage = LanguageCode::kor;
    // The callback captures `otherLanguage` by reference, so that variable is declared first and
    // outlives this pool.
    DataPool other(dir.Path(), [&] { return otherLanguage; });
    EXPECT_EQ(pool.GetClientAliasData("ITEM_GPS"), "Locator");
    EXPECT_EQ(other.GetClientAliasData("ITEM_GPS"), "추적기");
    other.SetClientData({});
    EXPECT_EQ(pool.GetClientAliasData("ITEM_GPS"), "Locator");
}

} // namespace
} // namespace moorwake::game
