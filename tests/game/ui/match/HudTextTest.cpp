// The match overlay's labels with the real fonts: with its longest texts up (waiting line, revoke line, a
// top notice, floating notices, the result panel), nothing overflows its box wide or on an upright phone.
#include "HudFixture.h"

#include "engine/platform/TextMeasure.h"
#include "engine/ui/UiTree.h"

namespace moorwake::game::testing {
namespace {

using engine::FontScript;
using engine::TextFace;

const engine::Vec2 WIDE{1920, 1080};
const engine::Vec2 PHONE{1080, 2340}; // 9:19.5

// Lays the world out anew for the given canvas and returns the name and text of each label that
// does not fit its box. An empty result means that everything fits.
std::vector<std::string> Overflows(engine::HeadlessFonts& fonts, engine::World& world, engine::Vec2 canvas,
                                   FontScript han) {
    engine::UiTree tree;
    tree.Rebuild(world, canvas);
    std::vector<std::string> bad;
    for (const auto& e : tree.Elements()) {
        if (e.text == nullptr || e.option >= 0) continue;
        const engine::Text& label = *e.text;
        // Empty labels take no room, and icons are checked for missing glyphs in the test instead.
        if (label.text.empty() || label.face == TextFace::Icon) continue;
        // A little room to spare: glyph widths do not scale exactly with the pixel size.
        const engine::Vec2 inner(e.area.width * 0.97f, e.area.height);
        // Only the width is narrowed: a 200 by 40 box is tested as 194 by 40.
        if (!engine::FitText(label, inner, engine::LabelWidth(fonts.Fonts(), label, han, 1.0f)).fits)
            bad.push_back(e.object->name + " \"" + label.text + "\"");
    }
    return bad;
}

TEST(HudText, LabelsFitWideAndUprightInLongLanguages) {
    std::unique_ptr<engine::HeadlessFonts> fonts;
    // Where the fonts cannot be set up there is nothing to measure, so the test is skipped, not
    // failed. This comes before the rig, which spares a skipped run the boot.
    try {
        fonts = std::make_unique<engine::HeadlessFonts>();
    } catch (const std::exception& ex) {
        GTEST_SKIP() << ex.what();
    }
    HudRig r("hud-fit");
    // Every icon the overlay shows is in the icon font.
    r.hud->ShowResultPanel(RewardInfo(false, true, true, {}, 2, {}, {{"a", "1"}}, {{"b", "2"}}, 0, 0));
    engine::UiTree icons;
    icons.Rebuild(r.World(), WIDE);
    int iconCount = 0;
    for (const auto& e : icons.Elements()) {
        if (e.text == nullptr || e.text->face != TextFace::Icon || e.text->text.empty()) continue;
        ++iconCount;
        EXPECT_EQ(fonts->Fonts().MissingGlyphs(e.text->text, FontScript::Latin, TextFace::Icon), U"")
            << e.object->name;
    }
    // Without a minimum count the loop would also pass if it found no icons at all.
    EXPECT_GE(iconCount, 8) << "the result rows' icons are among them";
    r.hud->HideResultPanel();
    netsvc::Player me;
    me.nickname = "MossyMarsh12";
    me.userId = "u1";
    // Long names, five humans and large rewards make the rows and numbers wide.
    const RewardInfo result(
        true, true, false, me, 6, {{"TheRexOfMoor", "u9"}}, {{"MossyMarsh12", "u1"}, {"FernFernFern", "u2"}},
        {{"ReedReedReed", "u3"}, {"HeathHeather", "u4"}, {"BrackenBrak", "u5"}}, 999, 99999);
    struct Lang {
        LanguageCode code;
        FontScript han;
    };
    for (const Lang lang :
         {Lang{LanguageCode::de, FontScript::Japanese}, Lang{LanguageCode::vi, FontScript::Japanese},
          Lang{LanguageCode::th, FontScript::Japanese}, Lang{LanguageCode::kor, FontScript::Korean}}) {
        // The language is set first, because the calls below write their texts in the language
        // current at that moment.
        Services(r.World()).Statics().SetLanguageHeader(lang.code);
        r.gh->OnPermissionRevoke.Invoke(); // the longest top line
        r.gh->OnChangeTimerTxt.Invoke("10:00");
        r.hud->OnChangeUserNum(6);
        r.gh->OnShowAliasNotice.Invoke("TOP_NOTICE_TXT_GAME_END_HUMAN_WIN", 3.0f);
        r.hud->ShowAliasMDNotice("MD_NOTICE_TXT_HUNGER_WARNING");
        r.hud->startBtn->SetActive(true);
        r.hud->ShowResultPanel(result);
        // The bonus is offered by chance, so the button is forced on to have its label measured
        // for each language.
        r.hud->rewardBtnObj->SetActive(true);
        // Six frames bring the texts up, yet are short enough that the three-second top notice is
        // still there to be measured.
        r.Seconds(0.1f);
        for (const engine::Vec2 canvas : {WIDE, PHONE}) {
            const auto bad = Overflows(*fonts, r.World(), canvas, lang.han);
            EXPECT_TRUE(bad.empty()) << ToName(lang.code) << " " << canvas.x << "x" << canvas.y << ": "
                                     << ::testing::PrintToString(bad);
        }
        r.hud->HideResultPanel();
        // Outlasts the top notice's three seconds and the floating notice's five, so texts of one
        // language are gone before the next is measured.
        r.Seconds(6.0f);
    }
}

} // namespace
} // namespace moorwake::game::testing
