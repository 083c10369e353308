// Placeholder filling and joining of localised texts.
#include "game/ui/text/DataText.h"

#include "game/boot/DataPool.h"

#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

class DataTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The texts are set directly, so no table file is ever read.
        pool.SetClientData({{"WAIT", "Need @0 players"},
                            {"CUT", "A@7B"},
                            {"TWO", "@0 and @1"},
                            {"SWAPPED", "@1 before @0"},
                            {"FOOD", "Ate @0! HP +@1"},
                            {"TWICE", "@0@0"},
                            {"PLAIN", "No values here"},
                            {"ITEM_GPS", "Locator"},
                            {"MD_NOTICE_TXT_ITEM_GIVE", "received!"}});
    }

    DataPool pool{"/nonexistent", [] { return LanguageCode::eng; }};
};

struct FillCase {
    const char* alias;
    std::vector<std::string> values;
    const char* expected;
};

TEST_F(DataTextTest, GetTextValueFillsPlaceholdersByIndex) {
    const std::vector<FillCase> cases{
        {"WAIT", {"3"}, "Need 3 players"},
        {"CUT", {"x"}, "A"},      // text after an unmatched index is dropped
        {"TWO", {"cats"}, "TWO"}, // too few values: the bare alias
        {"TWO", {"cats", "dogs"}, "cats and dogs"},
        {"SWAPPED", {"a", "b"}, "b before a"}, // word order may differ per language
        {"FOOD", {"Apple", "30"}, "Ate Apple! HP +30"},
        {"TWICE", {"a", "b"}, "a"}, // only the first "@0" takes the value
        {"PLAIN", {}, "No values here"},
        {"PLAIN", {"unused"}, "No values here"},
        {"MISSING_KEY", {"x"}, "MISSING_KEY"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataText::GetTextValue(pool, c.alias, c.values), c.expected) << c.alias;
    }
}

TEST_F(DataTextTest, CombineTextsWithASeparatorBetweenNeighboursOnly) {
    EXPECT_EQ(DataText::GetCombineText(" | ", {"a", "b", "c"}), "a | b | c");
    EXPECT_EQ(DataText::GetCombineText(" | ", {"a"}), "a");
    EXPECT_EQ(DataText::GetCombineText(" | ", {}), "");
    EXPECT_EQ(DataText::GetCombineAliasText(pool, " ", {"ITEM_GPS", "MD_NOTICE_TXT_ITEM_GIVE"}),
              "Locator received!");
    EXPECT_EQ(DataText::GetCombineAliasText(pool, " ", {"ITEM_GPS", "NO_KEY"}), "Locator NO_KEY");
    EXPECT_EQ(DataText::CombineTxts({"Ch.", "0427"}), "Ch.0427");
    EXPECT_EQ(DataText::CombineTxts({}), "");
}

} // namespace
} // namespace moorwake::game
