// Pairing pooled skin rows with their preview characters, and rows with list positions.
#include "game/ui/lobby/SkinListSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/ScrollList.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameServices.h"
#include "game/ui/lobby/NoticePanel.h"
#include "game/ui/lobby/SkinPurchasePanel.h"
#include "game/ui/lobby/SkinScrollItem.h"
#include "game/ui/lobby/SkinSetter.h"

namespace moorwake::game {

// Supplies a recycling list with rows of skins. Awake gathers the preview characters under the
// skin area, then installs one callback that makes a row and one that points a row at an index,
// both before it sets the row count. A new row is wired once to its own run of previews in
// sampleSkins, picked by builtRows; later moves change just the index it shows.
void SkinListSetup::Awake() {
    skinDataList = &Services(world()).Data().SkinData();
    if (engine::GameObject* area = skinAreaTr.Get()) {
        for (engine::Transform* child : area->transform().Children()) {
            if (auto* preview = child->gameObject().GetComponent<SampleSkinChar>()) {
                preview->Init();
                sampleSkins.push_back(preview->SelfRef<SampleSkinChar>());
            }
        }
    }
    engine::ScrollList* l = list.Get();
    if (l == nullptr) return;
    // builtRows counts rows in the order they are made, so each pooled row keeps its own three
    // previews whatever list position it shows later.
    l->createItem = [this](engine::ScrollList& scrollList) -> engine::GameObject& {
        engine::GameObject& row = makeRow();
        OnInitItem(scrollList, builtRows++, row);
        return row;
    };
    l->bindItem = [this](engine::GameObject& row, int itemIdx) { OnUpdateItem(itemIdx, row); };
    l->SetItemCount(RowCount());
}

// Rounds up so a partly filled last row still counts: with three slots, 30 skins give 10 rows and
// 31 give 11. Without data the result is 0.
int SkinListSetup::RowCount() const {
    const int skins = skinDataList != nullptr ? static_cast<int>(skinDataList->size()) : 0;
    return (skins + SkinScrollItem::itemLength - 1) / SkinScrollItem::itemLength;
}

// Caches the component per row object. An entry whose Ref has gone empty is looked up again and
// overwritten; a row without the component is not cached and yields null.
SkinScrollItem* SkinListSetup::ItemOf(engine::GameObject& obj) {
    auto it = skinItemDic.find(&obj);
    if (it != skinItemDic.end() && it->second) return it->second.Get();
    SkinScrollItem* item = obj.GetComponent<SkinScrollItem>();
    if (item != nullptr) skinItemDic[&obj] = item->SelfRef<SkinScrollItem>();
    return item;
}

// A tall (upright) screen pools more rows than the scene's previews cover: each extra row gets three more
// preview characters of the same kind.
void SkinListSetup::AddPreviews(size_t wanted) {
    engine::GameObject* area = skinAreaTr.Get();
    if (area == nullptr) return;
    // Added previews copy skinLength from the first one, or take 0 when there is none to copy.
    const int32_t length = sampleSkins.empty() ? 0 : sampleSkins.front()->skinLength;
    while (sampleSkins.size() < wanted) {
        auto& object = world().CreateObject("SampleSkinChar" + std::to_string(sampleSkins.size()));
        object.transform().SetParent(&area->transform(), false);
        auto& preview =
            object.AddComponentWith<SampleSkinChar>([length](SampleSkinChar& p) { p.skinLength = length; });
        sampleSkins.push_back(preview.SelfRef<SampleSkinChar>());
    }
}

void SkinListSetup::OnInitItem(engine::ScrollList& scrollList, int itemIdx, engine::GameObject& obj) {
    SkinScrollItem* item = ItemOf(obj);
    if (item == nullptr || !skinPurchasePanel || !skinPurchaseNoticePanel || skinDataList == nullptr) return;
    const size_t first = static_cast<size_t>(itemIdx) * SkinScrollItem::itemLength;
    // Row 4 starts at preview 12 and needs 15 in all, so a pool of 12 grows by three here. Without
    // a skin area nothing is added, and the slots past the end get null below.
    AddPreviews(first + SkinScrollItem::itemLength);
    SkinScrollItem::Slots<SampleSkinChar*> chars{};
    for (size_t s = 0; s < chars.size(); ++s)
        chars[s] = first + s < sampleSkins.size() ? sampleSkins[first + s].Get() : nullptr;
    item->OnInitItem(scrollList, itemIdx, chars, *skinDataList, *skinPurchasePanel, *skinPurchaseNoticePanel);
}

void SkinListSetup::OnUpdateItem(int itemIdx, engine::GameObject& obj) {
    if (SkinScrollItem* item = ItemOf(obj)) item->OnUpdateItem(itemIdx);
}

} // namespace moorwake::game
