// Filling a skin row's slots from the profile: what is worn, owned or for sale, and what a press does.
#include "game/ui/lobby/SkinScrollItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/lobby/NoticePanel.h"
#include "game/ui/lobby/SkinPreviewCard.h"
#include "game/ui/lobby/SkinSetter.h"

#include <stdexcept>

namespace moorwake::game {

namespace {
// Each of up to four row objects shows its own quarter band of the previews' shared picture.
constexpr float ROW_BAND = 0.25f;
// Dims only the picture card of a skin not owned; the slot's frame gets its locked look from
// Paint.
constexpr float LOCKED_TINT = 0.9f;
constexpr float LOGO_ROOM = 90.0f;   // canvas units left of a price for the corn logo
constexpr float TEXT_MARGIN = 16.0f; // between a button's text and its edge

// Each case writes all four fields, because a background is reused for other skins as the row is
// refilled. A field left out of one case would keep the value of the look painted before it.
void Paint(engine::Image& bg, SkinSlotLook look) {
    switch (look) {
    case SkinSlotLook::Locked:
        bg.color = theme::SLATE_DEEP;
        bg.bottomColor = theme::WELL;
        bg.borderColor = theme::CARD_BORDER;
        bg.borderWidth = 2.0f;
        break;
    case SkinSlotLook::Equipped:
        bg.color = theme::Rgb(92, 78, 40);
        bg.bottomColor = theme::Rgb(54, 50, 36);
        bg.borderColor = theme::CORN;
        bg.borderWidth = 5.0f;
        break;
    case SkinSlotLook::Owned:
        bg.color = theme::SLATE;
        bg.bottomColor = theme::SLATE_DEEP;
        bg.borderColor = theme::MUTED;
        bg.borderWidth = 2.0f;
        break;
    }
}
} // namespace

void SkinScrollItem::OnInitItem(engine::ScrollList& scrollList, int itemIdx,
                                const Slots<SampleSkinChar*>& chars, const TableRowList& skinRows,
                                SkinPurchasePanel& purchasePanel, NoticePanel& notice) {
    if (!gameObject().ActiveInHierarchy()) return;
    list = scrollList.SelfRef<engine::ScrollList>();
    skinDataList = &skinRows;
    skinPurchasePanel = purchasePanel.SelfRef<SkinPurchasePanel>();
    purchaseNotice = notice.SelfRef<NoticePanel>();
    for (int s = 0; s < itemLength; ++s) {
        const auto k = static_cast<size_t>(s);
        if (chars[k] != nullptr) sampleSkinChars[k] = chars[k]->SelfRef<SampleSkinChar>();
        if (chars[k] != nullptr && charRawImgs[k]) charRawImgs[k]->Follow(*chars[k]);
        if (engine::Button* b = buttons[k].Get()) {
            if (auto* t = b->gameObject().GetComponentInChildren<engine::Text>(true))
                btnTexts[k] = t->SelfRef<engine::Text>();
            subs.push_back(b->onClick.Subscribe([this, s] { OnClickSlot(s); }));
        }
        charRegions[k].y -= ROW_BAND * static_cast<float>(itemIdx);
        if (charRawImgs[k]) charRawImgs[k]->ShowRegion(charRegions[k]);
    }
    auto& statics = GameManager::Statics(world());
    auto all = [this](auto&& each) {
        for (int s = 0; s < itemLength; ++s)
            each(s);
    };
    subs.push_back(statics.OnGetSkin.Subscribe([this, all](int32_t) {
        all([this](int s) { UpdateUI(s); });
        if (list) list->ScrollTo(0.0f);
        if (purchaseNotice)
            purchaseNotice->Show(
                Services(world()).Data().GetClientAliasData("NOTICE_CONTENT_PURCHASE_SUCCESS"));
    }));
    subs.push_back(
        statics.OnChangeSkin.Subscribe([this, all](int32_t) { all([this](int s) { UpdateUI(s); }); }));
    subs.push_back(statics.OnCornPurchaseFail.Subscribe([this](int32_t shortfall) {
        if (skinPurchasePanel) skinPurchasePanel->gameObject().SetActive(false);
        if (purchaseNotice)
            purchaseNotice->Show(std::to_string(shortfall) + Services(world()).Data().GetClientAliasData(
                                                                 "NOTICE_CONTENT_PURCHASE_NOT_ENOUGH"));
    }));
    subs.push_back(statics.OnChangeLanguageCode.Subscribe(
        [this, all](LanguageCode) { all([this](int s) { OnUpdateBtn(s); }); }));
}

// Maps a list row to three consecutive positions: row 4, slot 1 is position 13. With 32 skins, row
// 10 fills its slots with positions 30 and 31 and leaves the third empty. A negative row empties
// all three.
void SkinScrollItem::OnUpdateItem(int itemIdx) {
    for (int s = 0; s < itemLength; ++s) {
        const auto k = static_cast<size_t>(s);
        const int p = itemLength * itemIdx + s;
        const SampleSkinChar* preview = sampleSkinChars[k].Get();
        const bool inUse = itemIdx >= 0 && preview != nullptr && p < preview->skinLength;
        engine::Image* bg = skinBGImgs[k].Get();
        if (engine::Button* b = buttons[k].Get()) b->SetInteractable(inUse);
        if (SkinPreviewCard* card = charRawImgs[k].Get()) card->gameObject().SetActive(inUse);
        if (bg != nullptr) bg->gameObject().SetActive(inUse);
        if (inUse) {
            // Must be stored before UpdateUI, which reads the position from here and returns at
            // once while it is negative.
            currentItemIdxs[k] = p;
            UpdateUI(s);
            continue;
        }
        // The -1 makes UpdateUI and OnUpdateBtn skip this slot when a later event refreshes the
        // row.
        currentItemIdxs[k] = -1;
        if (bg != nullptr) Paint(*bg, SkinSlotLook::Locked);
        looks[k] = SkinSlotLook::Locked;
        // Zero is also a real skin's index, so whether a slot is empty is told by currentItemIdxs
        // and not by this value.
        skinIdxs[k] = 0;
        if (btnTexts[k]) btnTexts[k]->text.clear();
    }
}

// Turns the slot's list position into a skin index through the profile's order, then sets look,
// tint, preview and button from that skin.
void SkinScrollItem::UpdateUI(int slot) {
    const auto k = static_cast<size_t>(slot);
    if (currentItemIdxs[k] < 0) return; // an empty slot stays empty
    auto& statics = GameManager::Statics(world());
    int32_t s = 0;
    try {
        s = statics.GetOrderSkinIdx(currentItemIdxs[k]);
    } catch (const std::out_of_range&) {
        return; // a table with more rows than the profile's skins
    }
    const bool owned = statics.IsHaveSkin(s);
    // Ownership is tested first, so a slot looks equipped only when its skin is both owned and the
    // current one.
    looks[k] = !owned                   ? SkinSlotLook::Locked
               : s == statics.SkinIdx() ? SkinSlotLook::Equipped
                                        : SkinSlotLook::Owned;
    if (engine::Image* bg = skinBGImgs[k].Get()) Paint(*bg, looks[k]);
    if (SkinPreviewCard* card = charRawImgs[k].Get()) card->tint = owned ? 1.0f : LOCKED_TINT;
    // Stored before OnUpdateBtn below, which takes the skin from here, as OnClickSlot does later.
    skinIdxs[k] = s;
    // SetSkin raises OnShowSkin, which the card has followed since OnInitItem; that is how the
    // picture learns of the new skin.
    if (SampleSkinChar* preview = sampleSkinChars[k].Get()) preview->SetSkin(s);
    OnUpdateBtn(slot);
}

// Works from the stored skin index without asking for the order again, so a language change can
// call it alone.
void SkinScrollItem::OnUpdateBtn(int slot) {
    const auto k = static_cast<size_t>(slot);
    if (currentItemIdxs[k] < 0) return;
    engine::Text* logo = btnLogoImgs[k].Get();
    // Hidden first and shown again only in the purchase branch; otherwise a slot that last showed
    // a price would keep its logo.
    if (logo != nullptr) logo->gameObject().SetActive(false);
    auto& statics = GameManager::Statics(world());
    auto& data = Services(world()).Data();
    const int32_t s = skinIdxs[k];
    engine::Text* label = btnTexts[k].Get();
    kit::ButtonKind kind = kit::ButtonKind::Primary;
    std::string text;
    engine::TextAlignment align = engine::TextAlignment::Center;
    if (s == statics.SkinIdx()) {
        text = data.GetClientAliasData("SKIN_BTN_EQUIPPED");
        btnImages[k] = "skin_panel_btn_equipped";
        kind = kit::ButtonKind::Quiet;
    } else if (statics.IsHaveSkin(s)) {
        text = data.GetClientAliasData("SKIN_BTN_EQUIP");
        btnImages[k] = "skin_panel_btn_equip";
        kind = kit::ButtonKind::Secondary;
    } else {
        // A skin without a table row or a price column gets an empty text but still the purchase
        // button.
        if (skinDataList != nullptr && s >= 0 && static_cast<size_t>(s) < skinDataList->size()) {
            const auto& row = (*skinDataList)[static_cast<size_t>(s)];
            if (auto it = row.find("price"); it != row.end()) text = it->second;
        }
        // Right alignment also marks the text as a price for the label placement below.
        align = engine::TextAlignment::Right;
        btnImages[k] = "skin_panel_btn_purchase";
        if (logo != nullptr) logo->gameObject().SetActive(true);
    }
    if (label != nullptr) {
        label->text = text;
        label->alignment = align;
        // A price keeps clear of the logo on its left; the other texts sit in the middle.
        if (auto* rect = label->gameObject().GetComponent<engine::RectTransform>()) {
            const bool price = align == engine::TextAlignment::Right;
            // For a label stretched over its button around a centred pivot, a price is shifted by
            // (90 - 16) / 2 = 37 and narrowed by 106, which leaves 90 units free on the left and
            // 16 on the right. Other texts are narrowed by 32, 16 on each side.
            rect->anchoredPosition.x = price ? (LOGO_ROOM - TEXT_MARGIN) * 0.5f : 0.0f;
            rect->sizeDelta.x = price ? -(LOGO_ROOM + TEXT_MARGIN) : -2.0f * TEXT_MARGIN;
        }
    }
    if (engine::Button* b = buttons[k].Get()) {
        if (auto* face = b->gameObject().GetComponent<engine::Image>()) kit::Kit::Repaint(*face, label, kind);
    }
}

// An owned skin is equipped and any other opens the purchase panel. The slots are not repainted
// here; that is left to the OnChangeSkin and OnGetSkin handlers.
void SkinScrollItem::OnClickSlot(int slot) {
    const auto k = static_cast<size_t>(slot);
    const int32_t s = skinIdxs[k];
    auto& statics = GameManager::Statics(world());
    if (statics.IsHaveSkin(s)) {
        statics.SetSkinIdx(s);
        statics.SaveUserInfoData(); // the choice outlives the app without waiting for a match's end
        return;
    }
    if (SkinPurchasePanel* panel = skinPurchasePanel.Get()) {
        // The skin goes in before the panel is shown, because the panel's OnEnable looks up name
        // and price by that index. In the other order it would open with the previous skin's
        // price.
        panel->UpdateUI(s, charRegions[k]);
        panel->gameObject().SetActive(true);
    }
}

} // namespace moorwake::game
