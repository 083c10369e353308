// The buy confirmation over the skin list: the skin's picture, name and price, and the button that pays.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace moorwake::game {

class SkinPreviewCard;

// Which part of the previews' shared picture a slot shows, in fractions of it (x, y from the bottom-left).
struct PreviewRegion {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    bool operator==(const PreviewRegion&) const = default;
};

// Sits on the panel's own object: showing that object opens the panel.
class SkinPurchasePanel : public engine::Component {
  public:
    engine::Ref<engine::Text> skinNameTxt;
    engine::Ref<engine::Text> priceTxt;
    // Shows the chosen skin (the flat card until the previews are drawn in 3-D, then `region` of them).
    engine::Ref<SkinPreviewCard> skinRawImg;
    int32_t skinIdx = 0;
    int32_t price = 0;
    PreviewRegion region;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override { successSub.Reset(); }

    void UpdateUI(int32_t skin, PreviewRegion shownRegion);
    // Pays the price and unlocks (and so equips) the skin; with too little corn nothing changes and the
    // list tells the shortfall.
    void OnClickPurchaseBtn();

  private:
    engine::Subscription successSub;
};

} // namespace moorwake::game
