// The skin list's row provider: hands each pooled row object its three preview characters once, and tells
// it which list row it shows whenever the list moves it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/boot/CSVReader.h"

#include <functional>
#include <map>
#include <vector>

namespace moorwake::engine {
class GameObject;
class ScrollList;
} // namespace moorwake::engine

namespace moorwake::game {

class NoticePanel;
class SampleSkinChar;
class SkinPurchasePanel;
class SkinScrollItem;

class SkinListSetup : public engine::Component {
  public:
    // Set by the scene.
    engine::Ref<engine::GameObject> skinAreaTr; // parent of every preview character
    engine::Ref<SkinPurchasePanel> skinPurchasePanel;
    engine::Ref<NoticePanel> skinPurchaseNoticePanel;
    engine::Ref<engine::ScrollList> list;
    // Makes one row object (the scene's row template) for the list's pool.
    std::function<engine::GameObject&()> makeRow;

    std::vector<engine::Ref<SampleSkinChar>> sampleSkins;
    const TableRowList* skinDataList = nullptr;

    // Collects the previews, takes the skin rows, and gives the list its callbacks and its row count (every
    // skin at three a row).
    void Awake() override;
    void OnInitItem(engine::ScrollList& scrollList, int itemIdx, engine::GameObject& obj);
    void OnUpdateItem(int itemIdx, engine::GameObject& obj);
    void OnPostSetupItems() {}

    int RowCount() const;

  private:
    SkinScrollItem* ItemOf(engine::GameObject& obj);
    void AddPreviews(size_t wanted);
    std::map<const engine::GameObject*, engine::Ref<SkinScrollItem>> skinItemDic;
    int builtRows = 0;
};

} // namespace moorwake::game
