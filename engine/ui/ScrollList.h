// A vertical list of any length drawn with a few recycled item objects: only the rows in view exist.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace moorwake::engine {

class GameObject;

// Sits on an object with a RectTransform (the viewport). Items are children of the list, created on demand
// by createItem and filled by bindItem whenever a slot starts showing another row. The layout pass of the
// UI tree calls Layout with the viewport's height, so items follow a resized window.
class ScrollList : public Component {
  public:
    std::function<GameObject&(ScrollList& list)> createItem;
    std::function<void(GameObject& item, int row)> bindItem;
    float itemHeight = 120.0f;
    float spacing = 12.0f;

    int ItemCount() const { return itemCount; }
    // A new row count; the offset is kept within range and every shown row is bound again.
    void SetItemCount(int count);
    // Canvas units scrolled down from the top.
    float Offset() const { return offset; }
    void ScrollTo(float canvasUnits);
    void ScrollBy(float canvasUnits) { ScrollTo(offset + canvasUnits); }
    float MaxOffset() const;

    // Places the slots for the rows in view and binds those that changed row.
    void Layout(float viewportHeight);
    // The row each slot shows (-1 for a hidden slot), in slot order; for tests and hit checks.
    std::vector<int> ShownRows() const;
    size_t SlotCount() const { return slots.size(); }

  private:
    struct Slot {
        Ref<GameObject> object;
        int row = -1;
    };
    std::vector<Slot> slots;
    int itemCount = 0;
    float offset = 0.0f;
    float viewport = 0.0f;
    bool rebindAll = false;
};

} // namespace moorwake::engine
