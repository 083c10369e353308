// With the real fonts: every label of the skin popup (its rows, the buy confirmation, the purchase notice)
// and of the review prompt fits its box in every language, on a wide screen and on an upright phone.
#include "ShopFixture.h"
#include "engine/platform/TextMeasure.h"
#include "game/ui/lobby/NoticePanel.h"
#include "game/ui/lobby/ReviewPanel.h"
#include "game/ui/lobby/SkinListSetup.h"
#include "game/ui/lobby/SkinPurchasePanel.h"

using namespace moorwake;
using engine::FontScript;
using game::LanguageCode;

namespace {
FontScript HanFor(LanguageCode code) {
    switch (code) {
    case LanguageCode::kor:
        return FontScript::Korean;
    case LanguageCode::cn_cn:
        return FontScript::SimplifiedChinese;
    case LanguageCode::cn_tw:
        return FontScript::TraditionalChinese;
    default:
        return FontScript::Japanese;
    }
}

// The labels shown now that do not fit their boxes, named for the failure message.
std::vector<std::string> Overflows(engine::FontSet& fonts, engine::World& world, engine::Vec2 canvas,
                                   FontScript han) {
    engine::UiTree tree;
    tree.Rebuild(world, canvas);
    std::vector<std::string> bad;
    for (const auto& e : tree.Elements()) {
        if (e.text == nullptr || e.option >= 0 || e.text->text.empty() ||
            e.text->face == engine::TextFace::Icon)
            continue;
        if (e.clipped && !e.Shows()) continue; // a row scrolled out of the list
        const engine::Vec2 inner(e.area.width * 0.97f, e.area.height);
        if (!engine::FitText(*e.text, inner, engine::LabelWidth(fonts, *e.text, han, 1.0f)).fits)
            bad.push_back(e.object->name + " \"" + e.text->text + "\" in " +
                          std::to_string(int(e.area.width)) + "x" + std::to_string(int(e.area.height)));
    }
    return bad;
}
} // namespace

TEST(ShopText, SkinPopupAndReviewPromptFitInEveryLanguageWideAndUpright) {
    std::unique_ptr<engine::HeadlessFonts> fonts;
    try {
        fonts = std::make_unique<engine::HeadlessFonts>();
    } catch (const std::exception& ex) {
        GTEST_SKIP() << ex.what();
    }
    testkit::ShopClient c;
    ASSERT_TRUE(c.ToLobby());
    c.Statics().SetCorn(9999999);
    auto& setup = c.Get<game::SkinListSetup>("SkinPopup");
    auto* review = &c.Get<game::ReviewPanel>("ReviewPopup");
    for (int i = 0; i < 13; ++i) {
        const auto code = static_cast<LanguageCode>(i);
        c.Statics().SetLanguageHeader(code);
        const FontScript han = HanFor(code);
        auto check = [&](const char* what) {
            for (const engine::Vec2 canvas : {engine::Vec2{1920, 1080}, engine::Vec2{1080, 2340}}) {
                const auto bad = Overflows(fonts->Fonts(), c.World(), canvas, han);
                EXPECT_TRUE(bad.empty()) << game::ToName(code) << " " << what << " " << canvas.x << "x"
                                         << canvas.y << ": " << testing::PrintToString(bad);
            }
        };
        c.Popups().ShowPopup(game::PopupType::Skin);
        c.Frames(30); // the popup has grown in to its full size
        c.Layout();
        check("skins");
        // The longest skin name sits in the confirmation; the notice holds the longer of its two texts.
        setup.skinPurchasePanel->UpdateUI(20, {});
        setup.skinPurchasePanel->gameObject().SetActive(true);
        check("purchase");
        setup.skinPurchasePanel->gameObject().SetActive(false);
        setup.skinPurchaseNoticePanel->Show("-99999" + c.Alias("NOTICE_CONTENT_PURCHASE_NOT_ENOUGH"));
        check("notice");
        setup.skinPurchaseNoticePanel->gameObject().SetActive(false);
        c.Popups().HidePopup(game::PopupType::Skin);
        review->ActiveReviewPanel(0);
        c.Frames(30);
        check("review");
        review->Hide();
    }
}
