// Lines broken where each of the game's thirteen languages allows it, a typed character removed whole, and
// malformed UTF-8 caught.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/text/Breaks.h"
#include "engine/text/Utf8.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

using namespace moorwake::engine;

namespace {
// One unit per code point at font size 1: enough to make lines of a known width in any script.
float Width(std::string_view s, float fontSize) {
    return static_cast<float>(text::CodePointCount(s)) * fontSize;
}

std::string WithoutSpaces(std::string s) {
    std::erase(s, ' ');
    return s;
}

struct Sample {
    const char* language;
    std::vector<std::string> words; // joined as written; a word never breaks inside (Thai compounds are
                                    // listed by the words they are made of)
    bool spaced;                    // the words are separated by spaces
};

// The spear's help text of the game, in every language it ships.
const Sample SAMPLES[] = {
    {"eng",
     {"Press", "attack", "to", "throw", "a", "spear:", "a", "hit", "deals", "@0", "damage", "to", "the"},
     true},
    {"kor",
     {"공격", "버튼으로", "창을", "던집니다.", "명중하면", "티라노에게", "@0의", "피해를", "주고"},
     true},
    {"jp",
     {"攻", "撃", "ボ", "タ", "ン", "で", "槍", "を", "投", "げ", "ま", "す", "。", "命", "中", "す", "る",
      "と"},
     false},
    {"ms",
     {"Tekan", "serang", "untuk", "membaling", "lembing:", "setiap", "kena", "memberi", "@0", "kerosakan"},
     true},
    {"id",
     {"Tekan", "serang", "untuk", "melempar", "tombak:", "setiap", "kena", "memberi", "@0", "kerusakan"},
     true},
    {"th",
     {"กด",  "โจมตี", "เพื่อ", "ขว้าง", "หอก", " ",  "เมื่อ",    "โดน", "จะ", "สร้าง", "ความ",
      "เสีย", "หาย",  " ",   "@0",   " ",   "แก่", "ที-เร็กซ์", "และ", "ทำ", "ให้",   "มึนงง"},
     false},
    {"vi",
     {"Nhấn", "tấn", "công", "để", "ném", "giáo:", "mỗi", "lần", "trúng", "gây", "@0", "sát", "thương"},
     true},
    {"cn_tw",
     {"按", "下", "攻", "擊", "鍵", "投", "擲", "長", "矛", "：", "命", "中", "後", "對", "暴", "龍"},
     false},
    {"cn_cn",
     {"按", "下", "攻", "击", "键", "投", "掷", "长", "矛", "：", "命", "中", "后", "对", "暴", "龙"},
     false},
    {"es",
     {"Pulsa", "atacar", "para", "lanzar", "una", "lanza:", "cada", "impacto", "causa", "@0", "de", "daño"},
     true},
    {"pt",
     {"Toque", "em", "atacar", "para", "lançar", "uma", "lança:", "cada", "acerto", "causa", "@0", "de"},
     true},
    {"fr",
     {"Appuyez", "sur", "attaque", "pour", "lancer", "une", "lance", ":", "chaque", "coup", "inflige"},
     true},
    {"de",
     {"Tippe", "auf", "Angriff", "und", "wirf", "einen", "Speer:", "Ein", "Treffer", "verursacht", "@0"},
     true},
};

class LineBreaking : public ::testing::TestWithParam<Sample> {};
} // namespace

TEST_P(LineBreaking, EveryLineFitsAndNoneBreaksInsideAWord) {
    const Sample& sample = GetParam();
    std::string joined;
    std::set<size_t> junctions{0}; // byte offsets between words, spaces not counted
    for (size_t i = 0; i < sample.words.size(); ++i) {
        if (sample.spaced && i > 0) joined += ' ';
        joined += sample.words[i];
        junctions.insert(WithoutSpaces(joined).size());
    }
    const float width = 10.0f;
    const auto lines = BreakLines(joined, 1.0f, width, Width);
    ASSERT_GE(lines.size(), 2U) << sample.language;
    std::string rejoined;
    for (const auto& line : lines) {
        EXPECT_LE(Width(line, 1.0f), width) << sample.language << ": " << line;
        EXPECT_TRUE(line.empty() || (line.front() != ' ' && line.back() != ' ')) << sample.language;
        rejoined += line;
        EXPECT_TRUE(junctions.count(WithoutSpaces(rejoined).size()))
            << sample.language << " breaks inside a word after: " << line;
    }
    EXPECT_EQ(WithoutSpaces(rejoined), WithoutSpaces(joined)) << sample.language << ": nothing lost";
}

INSTANTIATE_TEST_SUITE_P(Languages, LineBreaking, ::testing::ValuesIn(SAMPLES),
                         [](const ::testing::TestParamInfo<Sample>& p) {
                             return std::string(p.param.language);
                         });

TEST(LineBreaking, ANoBreakSpaceHoldsWordsTogetherAndAWordTooWideGetsItsOwnLine) {
    const auto lines = BreakLines("aa\xC2\xA0"
                                  "bb cccccccccccccc d",
                                  1.0f, 6.0f, Width);
    EXPECT_EQ(lines, (std::vector<std::string>{"aa\xC2\xA0"
                                               "bb",
                                               "cccccccccccccc", "d"}));
}

TEST(Backspace, RemovesOneCharacterAsTheReaderSeesIt) {
    struct Case {
        const char* typed;
        const char* left;
    };
    const Case cases[] = {
        {"ab", "a"},
        {"가나", "가"},
        {"ที่", ""},                                  // a consonant with its vowel and tone marks
        {"x\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "x"}, // a thumb with its skin tone
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", ""}, // a family
        {"e\xCC\x81", ""}, // e and a combining accent
        {"", ""},
    };
    for (const Case& c : cases) {
        World world;
        InputField& field = world.CreateObject("Field").AddComponent<InputField>();
        field.SetText(c.typed);
        field.Backspace();
        EXPECT_EQ(field.Value(), c.left) << c.typed;
    }
}

TEST(Utf8, DecodesWellFormedTextAndCatchesEveryMalformedSequence) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"한국어 ไทย 中文 \xF0\x9F\xA6\x96", true},
        {"\x80", false},             // a continuation with no lead
        {"\xC3", false},             // cut short
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xE2\x82x", false},        // a lead followed by no continuation
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::IsValidUtf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(text::ToValidUtf8("a\x80"
                                "b"),
              "a\xEF\xBF\xBD"
              "b");
    const text::CodePoint dino = text::DecodeAt("\xF0\x9F\xA6\x96", 0);
    EXPECT_EQ(dino.value, U'\U0001F996');
    EXPECT_EQ(dino.length, 4U);
    EXPECT_EQ(text::CodePointCount("가a\xF0\x9F\xA6\x96"), 3U);
}
