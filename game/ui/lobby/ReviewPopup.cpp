// The review prompt's card and the reward button's two labels.
#include "game/ui/lobby/ReviewPopup.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/lobby/ReviewPanel.h"
#include "game/ui/lobby/TimedRewardBtn.h"
#include "game/ui/lobby/TimedRewardClaim.h"
#include "game/ui/text/TextAliases.h"

namespace moorwake::game {

using engine::Vec2;
using kit::At;
using kit::ButtonKind;
using kit::Layout;
using kit::TopBand;

// Builds the review prompt and the timed reward button. The prompt's logic and bindings sit on a
// holder, while the drawn layer under it stays off until ReviewPanel shows it. The reward button
// starts as a plain kit button, whose label is moved to the upper part to make room for a second
// text. In both, the press handlers go through refs that are tested first, and a
// SceneButtonBindings component keeps their subscriptions.
ReviewPanel& BuildReviewPopup(engine::World& world, engine::Transform& parent) {
    kit::Kit ui(world);
    auto& holder = ui.Node("ReviewPopup", &parent, kit::Fill());
    auto& card = ui.PopupCard("ReviewPopupLayer", &holder.transform(),
                              Layout(At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1000, 540)),
                                     At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(960, 640))));
    // The layer is the holder's first child, as nothing else has been put there yet.
    auto& layer = holder.transform().Children().front()->gameObject();
    auto& t = card.transform();
    // Five stars across the top.
    for (int i = 0; i < 5; ++i) {
        // Centres the row on the middle star: i from 0 to 4 gives -192, -96, 0, 96 and 192. Stars
        // 88 wide at a step of 96 leave 8 between them.
        const float x = (static_cast<float>(i) - 2.0f) * 96.0f;
        ui.Icon("ReviewStar" + std::to_string(i), &t, At(Vec2(0.5f, 1), Vec2(x, -44), Vec2(88, 88)),
                theme::icon::STAR, i == 2 ? 76.0f : 62.0f, theme::CORN);
    }
    ui.AliasLabel("ReviewTitle", &t, TopBand(150, 80, 60), "REVIEW_TITLE", theme::TITLE);
    auto& content = ui.AliasLabel("ReviewContent", &t, Layout(TopBand(240, 100, 70), TopBand(240, 200, 70)),
                                  "REVIEW_CONTENT", theme::BODY, theme::MUTED);
    content.wrap = true;
    // At 230 to each side of the centre and 420 wide, the two buttons leave a gap of 40 and span
    // 880 together, which fits the upright card's 960.
    auto& later = ui.Button("ReviewLaterBtn", &t, At(Vec2(0.5f, 0), Vec2(-230, 44), Vec2(420, 112)),
                            "REVIEW_BTN_LATER", nullptr, ButtonKind::Quiet);
    auto& rate = ui.Button("ReviewRateBtn", &t, At(Vec2(0.5f, 0), Vec2(230, 44), Vec2(420, 112)),
                           "REVIEW_BTN_RATE", theme::icon::THUMBS_UP, ButtonKind::Primary);
    auto& store = rate.gameObject().AddComponent<OpenStoreURL>();
    auto& panel = holder.AddComponentWith<ReviewPanel>([&](ReviewPanel& p) { p.canvas = layer.SelfRef(); });

    auto& bindings = holder.AddComponent<SceneButtonBindings>();
    auto panelRef = panel.SelfRef<ReviewPanel>();
    auto storeRef = store.SelfRef<OpenStoreURL>();
    // The answer is stored and the prompt closed before the store link opens, so the choice does
    // not depend on the player coming back from the store.
    bindings.subs.push_back(rate.onClick.Subscribe([panelRef, storeRef] {
        if (panelRef) panelRef->OnClickReviewBtn();
        if (storeRef) storeRef->OpenURL();
    }));
    bindings.subs.push_back(later.onClick.Subscribe([panelRef] {
        if (panelRef) panelRef->OnClickExitBtn();
    }));
    // The holder stays active, so ReviewPanel can still run Start and open the prompt when one is
    // due.
    layer.SetActive(false);
    return panel;
}

engine::Button& BuildTimedRewardButton(engine::World& world, engine::Transform& parent,
                                       const Layout& layout) {
    kit::Kit ui(world);
    auto& button =
        ui.Button("RewardBtn", &parent, layout, "LOBBY_BTN_REWARD", theme::icon::CORN, ButtonKind::Primary);
    auto& object = button.gameObject();
    // The kit's label becomes the caption along the top; the countdown or the bonus goes under it.
    engine::Text* caption = nullptr;
    // The kit returns the button and not its label, so the label is looked for among the children.
    // The icon is a Text as well and is told apart by its face; if several texts match, the last
    // one is taken.
    for (engine::Transform* child : object.transform().Children()) {
        auto* text = child->gameObject().GetComponent<engine::Text>();
        if (text != nullptr && text->face != engine::TextFace::Icon) caption = text;
    }
    auto* captionRect =
        caption != nullptr ? caption->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // Without a label to rearrange, the button is returned as the kit made it, with no timer text,
    // reward components or press handler.
    if (captionRect == nullptr) return button;
    caption->fontSize = theme::CAPTION.size;
    caption->minFontSize = theme::CAPTION.min;
    caption->face = engine::TextFace::Bold;
    caption->alignment = engine::TextAlignment::Left;
    // Starts from the label's own anchors and changes only vertical values, so the horizontal
    // placement is kept. The timer's anchors are copied from these, which lines both texts up.
    engine::RectAnchors top = captionRect->Landscape();
    top.anchorMin.y = 0.54f;
    top.anchoredPosition.y = -6.0f;
    top.sizeDelta.y = -6.0f;
    captionRect->SetLandscape(top);
    engine::RectAnchors bottom = top;
    bottom.anchorMin.y = 0.0f;
    // The anchor bands overlap a little, between 0.54 and 0.6 of the button's height, before the
    // offsets of 6 are applied.
    bottom.anchorMax.y = 0.6f;
    bottom.anchoredPosition.y = 6.0f;
    auto& timer = ui.Label("TimerAndRewardTxt", &object.transform(), bottom, "", theme::NUMBER,
                           theme::INK_DARK, engine::TextAlignment::Left);
    timer.wrap = false;
    timer.gameObject().AddComponent<TextMeshInButton>();
    object.AddComponentWith<RewardBtn>([&](RewardBtn& r) {
        r.btn = button.SelfRef<engine::Button>();
        r.timerAndRewardTxt = timer.SelfRef<engine::Text>();
    });
    // RewardBtn gets the button and the timer text, while the press itself goes to this claim
    // component on the same object.
    auto& claim = object.AddComponent<TimedRewardClaim>();
    auto claimRef = claim.SelfRef<TimedRewardClaim>();
    auto& bindings = object.AddComponent<SceneButtonBindings>();
    bindings.subs.push_back(button.onClick.Subscribe([claimRef] {
        if (claimRef) claimRef->OnClickRewardBtn();
    }));
    return button;
}

} // namespace moorwake::game
