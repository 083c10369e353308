// Filling the buy confirmation from the skin table, and paying through the game manager.
#include "game/ui/lobby/SkinPurchasePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/ui/lobby/SkinPreviewCard.h"

#include <charconv>

namespace moorwake::game {

namespace {
// The skin row's price text as stored, empty when the row or the column is missing.
std::string PriceText(DataPool& data, int32_t skinIdx) {
    const auto& rows = data.SkinData();
    if (skinIdx < 0 || static_cast<size_t>(skinIdx) >= rows.size()) return {};
    auto it = rows[static_cast<size_t>(skinIdx)].find("price");
    return it != rows[static_cast<size_t>(skinIdx)].end() ? it->second : std::string();
}
} // namespace

void SkinPurchasePanel::Awake() {
    successSub = GameManager::Statics(world()).OnTryCornPurchaseSuccess.Subscribe(
        [this] { gameObject().SetActive(false); });
}

void SkinPurchasePanel::UpdateUI(int32_t skin, PreviewRegion shownRegion) {
    skinIdx = skin;
    region = shownRegion;
    if (skinRawImg) {
        skinRawImg->Show(skin);
        skinRawImg->ShowRegion(shownRegion);
    }
}

void SkinPurchasePanel::OnEnable() {
    auto& data = Services(world()).Data();
    const std::string text = PriceText(data, skinIdx);
    // The table's prices are checked as decimal integers when it is read.
    price = 0;
    std::from_chars(text.data(), text.data() + text.size(), price);
    if (priceTxt) priceTxt->text = text;
    if (skinNameTxt) {
        const auto& names = data.GetSkinNameData(GameManager::Statics(world()).LanguageHeader());
        auto it = names.find(std::to_string(skinIdx));
        skinNameTxt->text = it != names.end() ? it->second : std::string();
    }
    if (skinRawImg) skinRawImg->Show(skinIdx);
}

void SkinPurchasePanel::OnClickPurchaseBtn() {
    auto& statics = GameManager::Statics(world());
    const int32_t skin = skinIdx;
    statics.TryCornPurchaseAndSave(price, [&statics, skin] { statics.UnlockSkin(skin); });
}

} // namespace moorwake::game
