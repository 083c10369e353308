// One pooled row of the skin list: three slots, each a skin's picture over its background with the button
// that equips it or opens its purchase; refilled whenever the list moves the row to another place.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/boot/CSVReader.h"
#include "game/ui/lobby/SkinPurchasePanel.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::engine {
class Button;
class Image;
class ScrollList;
class Text;
} // namespace moorwake::engine

namespace moorwake::game {

class NoticePanel;
class SampleSkinChar;
class SkinPreviewCard;

// A slot's background, by what the player has of the skin.
enum class SkinSlotLook { Locked, Equipped, Owned };

class SkinScrollItem : public engine::Component {
  public:
    static constexpr int itemLength = 3;
    template <typename T> using Slots = std::array<T, itemLength>;

    // Set by the row's builder.
    Slots<engine::Ref<engine::Image>> skinBGImgs;
    Slots<engine::Ref<engine::Button>> buttons;
    Slots<engine::Ref<engine::Text>> btnLogoImgs; // the corn icon beside a price
    Slots<engine::Ref<SkinPreviewCard>> charRawImgs;
    Slots<PreviewRegion> charRegions;
    // Found at set-up.
    Slots<engine::Ref<engine::Text>> btnTexts;
    Slots<engine::Ref<SampleSkinChar>> sampleSkinChars;
    Slots<int32_t> skinIdxs{};
    Slots<int32_t> currentItemIdxs{};
    // What each slot shows now, for the screen's tests and the drawing: look, button image name.
    Slots<SkinSlotLook> looks{};
    Slots<std::string> btnImages;

    void OnInitItem(engine::ScrollList& list, int itemIdx, const Slots<SampleSkinChar*>& chars,
                    const TableRowList& skinDataList, SkinPurchasePanel& purchasePanel, NoticePanel& notice);
    // The list row this object shows now; a slot past the last skin is left empty and cannot be pressed.
    void OnUpdateItem(int itemIdx);
    void UpdateUI(int slot);
    void OnUpdateBtn(int slot);
    void OnClickSlot(int slot);
    void OnDestroy() override { subs.clear(); }

  private:
    const TableRowList* skinDataList = nullptr;
    engine::Ref<engine::ScrollList> list;
    engine::Ref<SkinPurchasePanel> skinPurchasePanel;
    engine::Ref<NoticePanel> purchaseNotice;
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game
