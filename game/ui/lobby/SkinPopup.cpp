// The skin popup's objects: title and corn balance, the list of rows of three slots, the buy confirmation
// and the purchase notice.
#include "game/ui/lobby/SkinPopup.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/lobby/NoticePanel.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/lobby/SkinListSetup.h"
#include "game/ui/lobby/SkinPreviewCard.h"
#include "game/ui/lobby/SkinPreviewMotion.h"
#include "game/ui/lobby/SkinPurchasePanel.h"
#include "game/ui/lobby/SkinScrollItem.h"
#include "game/ui/lobby/SkinSetter.h"
#include "game/ui/text/TextAliases.h"

namespace moorwake::game {

using engine::RectAnchors;
using engine::Vec2;
using kit::At;
using kit::ButtonKind;
using kit::Layout;
using kit::TopBand;
using kit::TopLeft;

namespace {
// Builds the skin popup as a tree of objects and wires it together. A holder carries the popup,
// list setup and button bindings, while the visible layer under it holds the card, the
// confirmation and the notice. The builders run in dependency order: card, list and previews
// first, then the two panels, then the components that keep references to them. Rows are not made
// here; the list setup receives a function that makes one on demand. Clicks reach the panels
// through references captured by the button handlers.
constexpr float ROW_HEIGHT = 350.0f;
constexpr float ROW_SPACING = 20.0f;
constexpr int SCENE_PREVIEWS = 12; // four pooled rows of three on a wide screen
// Fits the slot's button below it in a row of 350: the preview covers 12 to 248 from the top and
// the button 252 to 336, which leaves a gap of 4. Changing one of these heights means checking the
// others.
constexpr float PREVIEW_HEIGHT = 236.0f;

// Where the anchors differ on an axis, size is added to the span between them, so a negative value
// is an inset; where they are equal, size is the plain extent. Anchors (0,0) to (1,0) with size
// (-24, 84) give a strip 24 narrower than its parent and 84 high.
RectAnchors Stretch(Vec2 min, Vec2 max, Vec2 pos, Vec2 size, Vec2 pivot = Vec2(0.5f, 0.5f)) {
    return RectAnchors{min, max, pos, size, pivot};
}

// The skin popup opens on the list: a confirmation or notice left open when it was closed (by the back
// key) does not come back with it.
class SkinCollectionPopup : public Popup {
  public:
    engine::Ref<engine::GameObject> purchasePanel;
    engine::Ref<engine::GameObject> purchaseNotice;
    void Show() override {
        // Both panels are switched off before the base class shows the popup, so neither is on
        // screen when it appears. Each reference is tested because it is filled in by the builder.
        if (purchasePanel) purchasePanel->SetActive(false);
        if (purchaseNotice) purchaseNotice->SetActive(false);
        Popup::Show();
    }
};

// The balance as the lobby shows it: the corn icon and the number in corn gold, kept current.
class CornBalance : public engine::Component {
  public:
    engine::Ref<engine::Text> cornTxt;
    void Awake() override {
        auto& statics = GameManager::Statics(world());
        // Writes the present balance once, so the label does not wait on its placeholder "0" until
        // the corn next changes; later amounts come through the handler.
        if (cornTxt) cornTxt->text = std::to_string(statics.Corn());
        sub = statics.OnChangeCorn.Subscribe([this](int32_t v) {
            if (cornTxt) cornTxt->text = std::to_string(v);
        });
    }
    // The handler captures this, so the subscription is dropped before the component goes away.
    void OnDestroy() override { sub.Reset(); }

  private:
    engine::Subscription sub;
};

void BuildBalance(kit::Kit& ui, engine::Transform& card) {
    auto& well = ui.Well("SkinCornBalance", &card,
                         Layout(At(Vec2(1, 1), Vec2(-152, -36), Vec2(360, 92)),
                                At(Vec2(0, 1), Vec2(48, -134), Vec2(360, 88))));
    well.cornerRadius = 46.0f;
    well.borderWidth = 2.0f;
    well.borderColor = theme::CARD_BORDER;
    ui.Icon("SkinCornIcon", &well.transform(), TopLeft(20, 14, 64, 64), theme::icon::CORN, 48, theme::CORN);
    auto& number = ui.Label("SkinCornTxt", &well.transform(), TopLeft(92, 8, 240, 76), "0", theme::NUMBER,
                            theme::CORN, engine::TextAlignment::Left);
    number.wrap = false;
    // Added after the label exists, since the component is given its reference to it here.
    well.gameObject().AddComponentWith<CornBalance>(
        [&](CornBalance& b) { b.cornTxt = number.SelfRef<engine::Text>(); });
}

// One slot's button: face, label (the first text inside it) and the corn logo shown beside a price.
engine::Button& SlotButton(kit::Kit& ui, engine::Transform& slot, const std::string& name,
                           engine::Text*& logo) {
    auto& object =
        ui.Node(name, &slot, Stretch(Vec2(0, 0), Vec2(1, 0), Vec2(0, 14), Vec2(-24, 84), Vec2(0.5f, 0)));
    auto& face = object.AddComponent<engine::Image>();
    face.cornerRadius = theme::RADIUS_CONTROL;
    face.shadow = 14.0f;
    auto& button = object.AddComponent<engine::Button>();
    auto& label =
        ui.Label(name + "Txt", &object.transform(), kit::Fill(), "", theme::BUTTON, theme::INK_DARK);
    label.wrap = false;
    label.gameObject().AddComponent<TextMeshInButton>();
    // The face and button are put together by hand rather than through ui.Button, so the primary
    // colours are applied to the face and label explicitly.
    kit::Kit::Repaint(face, &label, ButtonKind::Primary);
    // Handed back through the reference parameter because the row keeps its own reference to the
    // logo beside the one to the button.
    logo = &ui.Icon(name + "Logo", &object.transform(),
                    Stretch(Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(22, 0), Vec2(56, 56), Vec2(0, 0.5f)),
                    theme::icon::CORN, 40, theme::INK_DARK);
    return button;
}

// Makes one row with empty texts and no parent; it goes back to the list through the createItem
// callback. The parts of slot s are stored at index s of each array in the row's SkinScrollItem,
// so the arrays must stay in step.
engine::GameObject& MakeRow(kit::Kit& ui, engine::World& world) {
    auto& row = world.CreateObject("SkinRow");
    auto& item = row.AddComponent<SkinScrollItem>();
    for (int s = 0; s < SkinScrollItem::itemLength; ++s) {
        const auto k = static_cast<size_t>(s);
        // Left edge of the slot as a fraction of the row: slot 1 runs from 1/3 to 2/3 of the
        // width. The -18 in the size then takes 9 units off each side, which leaves 18 between
        // neighbouring slots.
        const float f = static_cast<float>(s) / 3.0f;
        const std::string name = "SkinSlot" + std::to_string(s);
        auto& bg = ui.Node(name, &row.transform(),
                           Stretch(Vec2(f, 0), Vec2(f + 1.0f / 3.0f, 1), Vec2(0, 0), Vec2(-18, 0)))
                       .AddComponent<engine::Image>();
        bg.cornerRadius = theme::RADIUS_CARD;
        bg.shadow = theme::SHADOW_CARD * 0.6f;
        // The background takes no pointer hits itself; the slot's button is the part to press.
        bg.raycastTarget = false;
        auto& card = BuildSkinPreviewCard(
            ui, &bg.transform(),
            Stretch(Vec2(0, 1), Vec2(1, 1), Vec2(0, -12), Vec2(-24, PREVIEW_HEIGHT), Vec2(0.5f, 1)),
            name + "Preview");
        // SlotButton sets this on every call, so it can be dereferenced below without a test.
        engine::Text* logo = nullptr;
        auto& button = SlotButton(ui, bg.transform(), name + "Btn", logo);
        item.skinBGImgs[k] = bg.SelfRef<engine::Image>();
        item.charRawImgs[k] = card.SelfRef<SkinPreviewCard>();
        item.buttons[k] = button.SelfRef<engine::Button>();
        item.btnLogoImgs[k] = logo->SelfRef<engine::Text>();
        // Slot s of the top band of the shared preview picture.
        item.charRegions[k] = PreviewRegion{f, 1.0f - 0.25f, 1.0f / 3.0f, 0.25f};
    }
    return row;
}

// Builds the confirmation over the list and hands both buttons back through the reference
// parameters, because their clicks are bound later in BuildSkinPopup. The name and price start
// empty and are reached through the panel's references.
SkinPurchasePanel& BuildPurchasePanel(kit::Kit& ui, engine::Transform& layer, engine::Button*& buy,
                                      engine::Button*& cancel) {
    auto& card = ui.PopupCard("SkinPurchasePanel", &layer,
                              Layout(At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1080, 660)),
                                     At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(960, 1160))));
    auto& t = card.transform();
    ui.AliasLabel("SkinPurchaseTitle", &t, TopBand(36, 80, 60), "SKIN_PURCHASE_TITLE", theme::TITLE);
    auto& preview = BuildSkinPreviewCard(
        ui, &t, Layout(TopLeft(56, 140, 340, 360), TopLeft(310, 140, 340, 360)), "SkinPurchasePreview");
    auto& name =
        ui.Label("SkinPurchaseNameTxt", &t, Layout(TopLeft(436, 150, 590, 80), TopLeft(60, 530, 840, 80)), "",
                 theme::HEADING, theme::INK, engine::TextAlignment::Left);
    ui.Icon("SkinPurchaseCornIcon", &t, Layout(TopLeft(436, 252, 70, 70), TopLeft(60, 632, 70, 70)),
            theme::icon::CORN, 54, theme::CORN);
    auto& price =
        ui.Label("SkinPurchasePriceTxt", &t, Layout(TopLeft(516, 244, 500, 86), TopLeft(140, 624, 760, 86)),
                 "", theme::NUMBER, theme::CORN, engine::TextAlignment::Left);
    ui.AliasLabel("SkinPurchaseContent", &t, Layout(TopLeft(436, 356, 590, 140), TopLeft(60, 740, 840, 140)),
                  "SKIN_PURCHASE_CONTENT", theme::BODY, theme::MUTED, engine::TextAlignment::Left);
    // Cancel and buy mirror each other about the card's centre: at -230 and 230 with a width of
    // 420 they span -440 to -20 and 20 to 440, leaving 40 between them.
    cancel = &ui.Button("SkinPurchaseCancelBtn", &t, At(Vec2(0.5f, 0), Vec2(-230, 44), Vec2(420, 112)),
                        "BTN_CANCEL", theme::icon::CLOSE, ButtonKind::Quiet);
    buy = &ui.Button("SkinPurchaseBtn", &t, At(Vec2(0.5f, 0), Vec2(230, 44), Vec2(420, 112)),
                     "SKIN_BTN_PURCHASE", theme::icon::CART, ButtonKind::Primary);
    // The panel component goes on the card's parent, not on the card. Switching the panel's game
    // object on or off therefore takes the backdrop and the card together, which the cancel button
    // and the popup's Show rely on.
    auto& scrim = card.transform().Parent()->gameObject();
    auto& panel = scrim.AddComponentWith<SkinPurchasePanel>([&](SkinPurchasePanel& p) {
        p.skinNameTxt = name.SelfRef<engine::Text>();
        p.priceTxt = price.SelfRef<engine::Text>();
        p.skinRawImg = preview.SelfRef<SkinPreviewCard>();
    });
    // Hidden once its references are set, so the popup starts on the list.
    scrim.SetActive(false);
    return panel;
}

// Follows the same pattern as the confirmation: the component sits on the card's parent, the OK
// button is returned for binding, and the panel starts hidden. The message label starts empty and
// gets 230 units of height upright against 110 on a wide screen, where lines are as wide but the
// card is lower.
NoticePanel& BuildPurchaseNotice(kit::Kit& ui, engine::Transform& layer, engine::Button*& ok) {
    auto& card = ui.PopupCard("SkinPurchaseNotice", &layer,
                              Layout(At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(900, 520)),
                                     At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(900, 640))));
    auto& t = card.transform();
    ui.Icon("SkinPurchaseNoticeIcon", &t, TopBand(40, 90, 40), theme::icon::CORN, 70, theme::CORN);
    ui.AliasLabel("SkinPurchaseNoticeTitle", &t, TopBand(140, 76, 60), "NOTICE_TITLE_ALERT", theme::TITLE);
    auto& content =
        ui.Label("SkinPurchaseNoticeContent", &t, Layout(TopBand(236, 110, 60), TopBand(236, 230, 60)), "",
                 theme::BODY, theme::MUTED);
    ok = &ui.Button("SkinPurchaseNoticeOkBtn", &t, At(Vec2(0.5f, 0), Vec2(0, 44), Vec2(420, 110)), "BTN_OK",
                    theme::icon::CHECK, ButtonKind::Primary);
    auto& scrim = card.transform().Parent()->gameObject();
    auto& notice = scrim.AddComponentWith<NoticePanel>(
        [&](NoticePanel& n) { n.contentTxt = content.SelfRef<engine::Text>(); });
    scrim.SetActive(false);
    return notice;
}
} // namespace

Popup& BuildSkinPopup(engine::World& world, engine::Transform& parent) {
    kit::Kit ui(world);
    auto& holder = ui.Node("SkinPopup", &parent, kit::Fill());
    auto& card = ui.PopupCard("SkinPopupLayer", &holder.transform(),
                              Layout(At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1700, 980)),
                                     At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1000, 1900))));
    auto& layer = holder.transform().Children().front()->gameObject();
    auto& t = card.transform();
    ui.Icon("SkinIcon", &t, TopLeft(48, 40, 70, 70), theme::icon::SKIN, 54, theme::CORN);
    ui.AliasLabel("SkinTitle", &t, Layout(TopLeft(128, 36, 900, 80), TopLeft(128, 36, 720, 80)), "SKIN_TITLE",
                  theme::TITLE, theme::INK, engine::TextAlignment::Left);
    BuildBalance(ui, t);
    auto& close = ui.Button("SkinCloseBtn", &t, At(Vec2(1, 1), Vec2(-32, -32), Vec2(96, 96)), "",
                            theme::icon::CLOSE, ButtonKind::Quiet);
    // Upright, the balance takes a line of its own under the title.
    auto& listObj = ui.Node("SkinList", &t,
                            Layout(Stretch(Vec2(0, 0), Vec2(1, 1), Vec2(0, -56), Vec2(-72, -192)),
                                   Stretch(Vec2(0, 0), Vec2(1, 1), Vec2(0, -104), Vec2(-48, -288))));
    auto& list = listObj.AddComponentWith<engine::ScrollList>([](engine::ScrollList& l) {
        l.itemHeight = ROW_HEIGHT;
        l.spacing = ROW_SPACING;
    });

    // The preview characters the rows show, kept apart from the rows (in 3-D they stand in front of the
    // camera that paints the shared picture).
    auto& area = world.CreateObject("SkinArea");
    area.transform().SetParent(&holder.transform(), false);
    const auto skinCount = static_cast<int32_t>(Services(world).Data().SkinData().size());
    for (int i = 0; i < SCENE_PREVIEWS; ++i) {
        auto& preview = world.CreateObject("SampleSkinChar" + std::to_string(i));
        preview.transform().SetParent(&area.transform(), false);
        preview.AddComponentWith<SampleSkinChar>([&](SampleSkinChar& p) { p.skinLength = skinCount; });
        preview.AddComponent<SkinPreviewMotion>();
    }

    engine::Button* buy = nullptr;
    engine::Button* cancel = nullptr;
    auto& purchase = BuildPurchasePanel(ui, layer.transform(), buy, cancel);
    engine::Button* ok = nullptr;
    auto& notice = BuildPurchaseNotice(ui, layer.transform(), ok);

    auto& popup = holder.AddComponentWith<SkinCollectionPopup>([&](SkinCollectionPopup& p) {
        p.popupType = PopupType::Skin;
        p.canvas = layer.SelfRef();
        p.purchasePanel = purchase.gameObject().SelfRef();
        p.purchaseNotice = notice.gameObject().SelfRef();
    });
    engine::World* w = &world;
    holder.AddComponentWith<SkinListSetup>([&](SkinListSetup& s) {
        s.skinAreaTr = area.SelfRef();
        s.skinPurchasePanel = purchase.SelfRef<SkinPurchasePanel>();
        s.skinPurchaseNoticePanel = notice.SelfRef<NoticePanel>();
        s.list = list.SelfRef<engine::ScrollList>();
        s.makeRow = [w]() -> engine::GameObject& {
            kit::Kit rowUi(*w);
            return MakeRow(rowUi, *w);
        };
    });

    auto& bindings = holder.AddComponent<SceneButtonBindings>();
    auto popupRef = popup.SelfRef<Popup>();
    auto purchaseRef = purchase.SelfRef<SkinPurchasePanel>();
    auto noticeRef = notice.SelfRef<NoticePanel>();
    bindings.subs.push_back(close.onClick.Subscribe([popupRef] {
        if (popupRef) popupRef->Hide();
    }));
    bindings.subs.push_back(buy->onClick.Subscribe([purchaseRef] {
        if (purchaseRef) purchaseRef->OnClickPurchaseBtn();
    }));
    bindings.subs.push_back(cancel->onClick.Subscribe([purchaseRef] {
        if (purchaseRef) purchaseRef->gameObject().SetActive(false);
    }));
    bindings.subs.push_back(ok->onClick.Subscribe([noticeRef] {
        if (noticeRef) noticeRef->gameObject().SetActive(false);
    }));
    layer.SetActive(false);
    return popup;
}

} // namespace moorwake::game
