// The skin popup as state: the owned-first order, slot looks and buttons, a purchase without enough corn,
// buying then equipping, empty slots past the last skin, and a language change.
#include "ShopFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "game/ui/lobby/NoticePanel.h"
#include "game/ui/lobby/SkinListSetup.h"
#include "game/ui/lobby/SkinPreviewCard.h"
#include "game/ui/lobby/SkinPurchasePanel.h"
#include "game/ui/lobby/SkinScrollItem.h"
#include "game/ui/lobby/SkinSetter.h"

using namespace moorwake;
using game::SkinScrollItem;
using game::SkinSlotLook;

namespace {
// A client that is already in the lobby with the skin popup open and its rows made. List positions
// run from 0 across the rows, and At turns one into a row object and a slot. Given a path, the
// directory survives this object, so a later client can start on the same profile.
struct Shop : testkit::ShopClient {
    explicit Shop(std::filesystem::path at = {}) : ShopClient(std::move(at)) {
        // EXPECT rather than ASSERT, because a constructor cannot hold gtest's fatal checks, which
        // return from the function.
        EXPECT_TRUE(ToLobby());
        EXPECT_TRUE(Press("SkinBtn"));
        Layout();
    }
    engine::ScrollList& List() { return Get<engine::ScrollList>("SkinList"); }
    // The pooled row object that shows list row `row` now.
    SkinScrollItem* Row(int row) {
        // Entry k of ShownRows tells which list row child k shows. Rows are pooled, so a child's
        // place says nothing lasting about its row, and the lookup has to be made again after
        // scrolling.
        const auto rows = List().ShownRows();
        const auto& items = List().transform().Children();
        for (size_t k = 0; k < rows.size() && k < items.size(); ++k) {
            if (rows[k] == row) return items[k]->gameObject().GetComponent<SkinScrollItem>();
        }
        // Null when the row is not among those shown. ButtonText and PressSlot do not check for
        // it, so scroll to the row and call Layout first.
        return nullptr;
    }
    // Position p of the list: its row object and slot.
    std::pair<SkinScrollItem*, size_t> At(int p) {
        // With three slots a row, position 4 is row 1, slot 1, and position 32 is row 10, slot 2.
        return {Row(p / SkinScrollItem::itemLength), static_cast<size_t>(p % SkinScrollItem::itemLength)};
    }
    std::string ButtonText(int p) {
        auto [item, s] = At(p);
        return item->btnTexts[s]->text;
    }
    bool PressSlot(int p) {
        auto [item, s] = At(p);
        return item->buttons[s]->Press();
    }
    // Reached through the popup's own reference rather than by name, so it can be asked for while
    // it is closed. Notice below looks its object up by name and throws if the world does not find
    // it.
    game::SkinPurchasePanel& Purchase() { return *Get<game::SkinListSetup>("SkinPopup").skinPurchasePanel; }
    game::NoticePanel& Notice() { return Get<game::NoticePanel>("SkinPurchaseNotice"); }
    bool NoticeShown() { return World().Find("SkinPurchaseNotice") != nullptr; }
};
} // namespace

TEST(SkinSetter, WrapsAnIndexPastItsSkinsAndShowsOnlyThatMesh) {
    struct Case {
        int32_t idx, length, shown;
    };
    // Covers one past the end (33 of 32 gives 1), exactly the end, the last valid index, a
    // negative that wraps to the back (-1 gives 31), and a length of 0, which must give 0 instead
    // of dividing by it.
    for (const Case k : {Case{33, 32, 1}, Case{32, 32, 0}, Case{31, 32, 31}, Case{-1, 32, 31}, Case{7, 0, 0}})
        EXPECT_EQ(game::SkinSetter::WrapSkinIdx(k.idx, k.length), k.shown) << k.idx << " of " << k.length;

    testkit::ShopClient c;
    auto& geometry = c.World().CreateObject("Geometry");
    for (int i = 0; i < 3; ++i) {
        auto& mesh = c.World().CreateObject("Mesh" + std::to_string(i));
        mesh.transform().SetParent(&geometry.transform(), false);
        mesh.SetActive(i == 0); // as the model is made: the first skin shown
    }
    // The callback supplies the geometry while the component is being added. The skin count is
    // checked with no frame stepped in between, so the meshes have to be parented before this
    // point.
    auto& setter =
        c.World().CreateObject("Character").AddComponentWith<game::SkinSetter>([&](game::SkinSetter& s) {
            s.geometryTr = geometry.SelfRef();
        });
    EXPECT_EQ(setter.skinLength, 3);
    // Index 4 of three meshes wraps to 1, so only the middle one may be active.
    setter.SetSkin(4);
    std::vector<bool> active;
    for (auto* mesh : geometry.transform().Children())
        active.push_back(mesh->gameObject().ActiveSelf());
    EXPECT_EQ(active, (std::vector<bool>{false, true, false}));
    setter.SetSkin(2);
    active.clear();
    for (auto* mesh : geometry.transform().Children())
        active.push_back(mesh->gameObject().ActiveSelf());
    EXPECT_EQ(active, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(setter.beforeSkinIdx, 2);
}

TEST(SkinList, ANewProfileShowsTheWornSkinThenTheOwnedThenPricesAndFollowsTheLanguage) {
    Shop c;
    ASSERT_TRUE(c.Popups().GetPopup(game::PopupType::Skin)->IsShown());
    auto [first, s0] = c.At(0);
    ASSERT_NE(first, nullptr);
    // A new profile owns skins 0 and 1 and wears 0, which is why the first row shows all three
    // looks at once.
    EXPECT_EQ(first->looks[0], SkinSlotLook::Equipped);
    EXPECT_EQ(first->btnImages[0], "skin_panel_btn_equipped");
    EXPECT_EQ(c.ButtonText(0), "Equipped");
    EXPECT_EQ(first->looks[1], SkinSlotLook::Owned);
    EXPECT_EQ(first->btnImages[1], "skin_panel_btn_equip");
    EXPECT_EQ(c.ButtonText(1), "Equip");
    EXPECT_FALSE(first->btnLogoImgs[1]->gameObject().ActiveSelf());
    // Locked skins in table order, dimmed, with the table's price right-aligned beside the corn logo.
    EXPECT_EQ(first->looks[2], SkinSlotLook::Locked);
    EXPECT_EQ(first->skinIdxs, (SkinScrollItem::Slots<int32_t>{0, 1, 2}));
    EXPECT_EQ(c.ButtonText(2), "300");
    EXPECT_EQ(first->btnTexts[2]->alignment, engine::TextAlignment::Right);
    EXPECT_TRUE(first->btnLogoImgs[2]->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(first->charRawImgs[2]->tint, 0.9f);
    EXPECT_FLOAT_EQ(first->charRawImgs[1]->tint, 1.0f);
    EXPECT_EQ(first->charRawImgs[0]->nameTxt->text, "Caveman");
    // Position 4 is the second slot of the second row. No skin has been moved forward yet, so it
    // still holds skin 4.
    EXPECT_EQ(c.At(4).first->btnTexts[1]->text, "500");

    c.Statics().SetLanguageHeader(game::LanguageCode::de);
    // The texts are read straight after the language call, with no frame or layout between, so the
    // rows must rewrite themselves within it. The price is a number and stays the same.
    EXPECT_EQ(c.ButtonText(0), "Angelegt");
    EXPECT_EQ(c.ButtonText(1), "Anlegen");
    EXPECT_EQ(c.ButtonText(2), "300");
    EXPECT_EQ(first->charRawImgs[0]->nameTxt->text, "Höhlenmensch");
}

TEST(SkinList, EachPooledRowShowsItsOwnBandAndSlotsPastTheLastSkinAreEmpty) {
    Shop c;
    auto& list = c.List();
    EXPECT_EQ(list.ItemCount(), 11); // 32 skins, three a row
    // The loop below reads the first four pooled children, so it needs at least that many.
    ASSERT_GE(list.SlotCount(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        auto* item = list.transform().Children()[k]->gameObject().GetComponent<SkinScrollItem>();
        // Each pooled row takes one quarter of the height, counted from the top: 0.75, 0.5, 0.25,
        // then 0 for the fourth. Across, the slots are thirds, so the last begins at 2/3.
        EXPECT_FLOAT_EQ(item->charRegions[0].y, 0.75f - 0.25f * static_cast<float>(k)) << k;
        EXPECT_FLOAT_EQ(item->charRegions[2].x, 2.0f / 3.0f);
    }
    list.ScrollTo(list.MaxOffset());
    // Rows are matched to the new offset during layout; without this call At(32) could find no
    // row.
    c.Layout();
    // Ten full rows hold 30 skins and the last row holds 30 and 31, which leaves position 32 as
    // its one empty slot.
    auto [last, s] = c.At(32);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(s, 2u);
    EXPECT_FALSE(last->buttons[2]->Interactable());
    EXPECT_FALSE(last->skinBGImgs[2]->gameObject().ActiveSelf());
    EXPECT_EQ(last->btnTexts[2]->text, "");
    EXPECT_TRUE(last->buttons[1]->Interactable()); // position 31, the last skin
    EXPECT_EQ(last->skinIdxs[1], 31);
    // Called directly, since the list has no row 11 to scroll to. Its positions 33 to 35 all lie
    // past the last skin, so the whole row has to empty itself, including the two slots that were
    // filled a moment ago.
    last->OnUpdateItem(11); // a row past the list's end
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_FALSE(last->buttons[k]->Interactable());
        EXPECT_FALSE(last->skinBGImgs[k]->gameObject().ActiveSelf());
    }
    EXPECT_FALSE(last->buttons[0]->Press());
}

TEST(SkinShop, TooLittleCornClosesThePanelShowsTheShortfallAndChangesNothing) {
    Shop c;
    // 150 short of the 500 asked, which is the figure the notice must show.
    c.Statics().SetCorn(350);
    ASSERT_TRUE(c.PressSlot(4)); // skin 4 costs 500
    auto& panel = c.Purchase();
    ASSERT_TRUE(panel.gameObject().ActiveSelf());
    EXPECT_EQ(panel.skinIdx, 4);
    EXPECT_EQ(panel.price, 500);
    EXPECT_EQ(panel.priceTxt->text, "500");
    EXPECT_EQ(panel.skinNameTxt->text, "Cyclist");
    // The confirmation has to take over the picture region of the slot that was pressed, or it
    // would show another skin's preview.
    EXPECT_EQ(panel.region, c.At(4).first->charRegions[1]);
    ASSERT_TRUE(c.Press("SkinPurchaseBtn"));
    EXPECT_FALSE(panel.gameObject().ActiveSelf());
    ASSERT_TRUE(c.NoticeShown());
    EXPECT_EQ(c.Notice().contentTxt->text, "-150" + c.Alias("NOTICE_CONTENT_PURCHASE_NOT_ENOUGH"));
    // A refused purchase leaves the corn, the ownership and the slot's look as they were.
    EXPECT_EQ(c.Statics().Corn(), 350);
    EXPECT_FALSE(c.Statics().IsHaveSkin(4));
    EXPECT_EQ(c.At(4).first->looks[1], SkinSlotLook::Locked);
    ASSERT_TRUE(c.Press("SkinPurchaseNoticeOkBtn"));
    EXPECT_FALSE(c.NoticeShown());

    // Closed over an open confirmation (as the back key does), the popup opens again on the list alone.
    ASSERT_TRUE(c.PressSlot(4));
    c.Popups().HidePopup(game::PopupType::Skin);
    ASSERT_TRUE(c.Press("SkinBtn"));
    EXPECT_FALSE(c.Purchase().gameObject().ActiveSelf());
}

TEST(SkinShop, BuyingWithExactlyEnoughEquipsTheSkinFirstAndIsSavedThenAnOwnedOneEquipsWithoutAPanel) {
    auto dir = testkit::FreshDir("ui-shop-buy");
    {
        // The directory is passed in, so this client does not delete it, and the block ends the
        // client before the next one starts on the same files.
        Shop c(dir);
        c.Statics().SetCorn(500);
        c.List().ScrollTo(370.0f); // the list returns to the top after the purchase
        // Brings the rows in line with the scrolled offset, so that the slot pressed next is found
        // where the list now stands.
        c.Layout();
        ASSERT_TRUE(c.PressSlot(4));
        ASSERT_TRUE(c.Press("SkinPurchaseBtn"));
        // A balance equal to the price is enough, and nothing is left over.
        EXPECT_EQ(c.Statics().Corn(), 0);
        EXPECT_EQ(c.Statics().SkinIdx(), 4);
        EXPECT_FALSE(c.Purchase().gameObject().ActiveSelf());
        EXPECT_EQ(c.List().Offset(), 0.0f);
        EXPECT_EQ(c.Notice().contentTxt->text, "Purchase complete!");
        c.Layout();
        // The bought skin first, the one worn before at the end of the owned skins, then the locked.
        EXPECT_EQ(c.At(0).first->skinIdxs, (SkinScrollItem::Slots<int32_t>{4, 1, 0}));
        EXPECT_EQ(c.At(0).first->looks[2], SkinSlotLook::Owned);
        EXPECT_EQ(c.ButtonText(2), "Equip");
        // Skin 4 has left the locked skins and the rest keep their table order, so 5 follows 3.
        EXPECT_EQ(c.At(3).first->skinIdxs, (SkinScrollItem::Slots<int32_t>{2, 3, 5}));
        EXPECT_EQ(c.Get<engine::Text>("SkinCornTxt").text, "0");

        ASSERT_TRUE(c.Press("SkinPurchaseNoticeOkBtn"));
        ASSERT_TRUE(c.PressSlot(2)); // skin 0, owned: equipped at once
        EXPECT_EQ(c.Statics().SkinIdx(), 0);
        EXPECT_FALSE(c.Purchase().gameObject().ActiveSelf());
        EXPECT_FALSE(c.NoticeShown());
        EXPECT_EQ(c.At(0).first->looks[0], SkinSlotLook::Equipped);
        EXPECT_EQ(c.ButtonText(0), "Equipped");
    }
    testkit::ShopClient next(dir);
    ASSERT_TRUE(next.ToLobby());
    // Skin 0 was put on after skin 4 was bought, so reading 0 here shows that equipping an owned
    // skin is saved too, not only a purchase.
    EXPECT_EQ(next.Statics().SkinIdx(), 0);
    EXPECT_TRUE(next.Statics().IsHaveSkin(4));
    EXPECT_EQ(next.Statics().Corn(), 0);
    // This client does not own the directory, so the test removes it, and the world has to be gone
    // before its files are. The destructor later resets a pointer that is already empty.
    next.game.world.reset();
    std::filesystem::remove_all(dir);
}
