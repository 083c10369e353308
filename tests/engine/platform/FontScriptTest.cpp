// Picking the font by the script of a label's text.
#include "engine/platform/FontScript.h"
#include "engine/platform/FontSet.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace moorwake::engine;

// Each text is run through DetectFontScript with a chosen script for Han characters, and the font
// it picks is compared with the expected one, malformed UTF-8 included.
TEST(FontScriptChoice, ScriptDecidesTheFont) {
    struct Case {
        const char* text;
        // Decides only when the text has ideographs but no kana: "Lv.10 玉米" follows it to
        // Traditional Chinese, while "開始ゲーム" is Japanese even with Simplified Chinese given here.
        FontScript han;
        FontScript expected;
    };
    // Cyrillic, empty and broken text all fall back to the Latin font, whatever the Han choice is.
    const Case cases[] = {
        {"Play now", FontScript::Japanese, FontScript::Latin},
        {"Tiếng Việt", FontScript::Japanese, FontScript::Latin},
        {"Русский", FontScript::Korean, FontScript::Latin},
        {"ภาษาไทย", FontScript::Japanese, FontScript::Thai},
        {"한국어", FontScript::Japanese, FontScript::Korean},
        {"ゲーム開始", FontScript::SimplifiedChinese,
         FontScript::Japanese}, // kana after a shared ideograph too
        {"開始ゲーム", FontScript::SimplifiedChinese, FontScript::Japanese},
        {"开始游戏", FontScript::SimplifiedChinese, FontScript::SimplifiedChinese},
        {"開始遊戲", FontScript::TraditionalChinese, FontScript::TraditionalChinese},
        {"Lv.10 玉米", FontScript::TraditionalChinese, FontScript::TraditionalChinese},
        {"", FontScript::Korean, FontScript::Latin},
        {"\xE3\x81", FontScript::Korean, FontScript::Latin}, // truncated sequence at the end
        {"\xFF\xFE"
         "abc",
         FontScript::Korean, FontScript::Latin}, // bytes that start nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectFontScript(c.text, c.han), c.expected) << c.text;
}

// Fonts the system has are found through its font configuration when the given files are missing; a file
// that is there is kept.
TEST(FontPaths, MissingFilesAreFoundThroughTheFontConfiguration) {
    FontPaths wanted;
    const std::string kept = wanted.thai;
    wanted.latin = "/nowhere/NotoSans-Regular.ttf";
    wanted.cjk = "/nowhere/NotoSansCJK-Regular.ttc";
    wanted.icons = "/nowhere/icons.ttf";
    const FontPaths found = FontPaths::Resolve(wanted);
    if (!std::filesystem::exists(kept)) GTEST_SKIP() << "the Noto fonts are not installed";
    EXPECT_EQ(found.thai, kept);
    for (const std::string* path : {&found.latin, &found.cjk, &found.icons}) {
        EXPECT_TRUE(std::filesystem::exists(*path)) << *path;
        EXPECT_EQ(path->rfind("/nowhere", 0), std::string::npos) << *path;
    }
    EXPECT_NE(found.cjk.find("CJK"), std::string::npos) << found.cjk;
}
