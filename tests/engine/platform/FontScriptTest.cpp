// Picking the font by the script of a label's text.
#include "engine/platform/FontScript.h"

#include <gtest/gtest.h>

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
