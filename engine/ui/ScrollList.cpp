// Recycling rows of a scroll list as its offset moves.
#include "engine/ui/ScrollList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace moorwake::engine {

float ScrollList::MaxOffset() const {
    const float content = static_cast<float>(itemCount) * (itemHeight + spacing) - spacing;
    return std::max(0.0f, content - viewport);
}

void ScrollList::SetItemCount(int count) {
    itemCount = std::max(0, count);
    rebindAll = true;
    offset = std::clamp(offset, 0.0f, MaxOffset());
    Layout(viewport);
}

void ScrollList::ScrollTo(float canvasUnits) {
    offset = std::clamp(canvasUnits, 0.0f, MaxOffset());
    Layout(viewport);
}

void ScrollList::Layout(float viewportHeight) {
    viewport = std::max(0.0f, viewportHeight);
    offset = std::clamp(offset, 0.0f, MaxOffset());
    const float stride = itemHeight + spacing;
    if (stride <= 0.0f) return;
    // One slot more than fits, since a row scrolled half out leaves room for one more at the other end.
    const auto wanted = static_cast<size_t>(
        std::min<float>(static_cast<float>(itemCount), std::ceil(viewport / stride) + 1.0f));
    while (slots.size() < wanted && createItem) {
        GameObject& item = createItem(*this);
        item.transform().SetParent(&transform(), false);
        slots.push_back(Slot{item.SelfRef(), -1});
    }
    const int first = static_cast<int>(std::floor(offset / stride));
    for (size_t k = 0; k < slots.size(); ++k) {
        GameObject* item = slots[k].object.Get();
        if (item == nullptr) continue;
        // Rows map onto slots by their index modulo the slot count, so a scroll rebinds only the rows
        // that came into view.
        int row = -1;
        for (int r = first; r < first + static_cast<int>(slots.size()) && r < itemCount; ++r) {
            if (static_cast<size_t>(r) % slots.size() == k) row = r;
        }
        item->SetActive(row >= 0);
        if (row < 0) {
            slots[k].row = -1;
            continue;
        }
        auto* rect = item->GetComponent<RectTransform>();
        if (rect == nullptr) rect = &item->AddComponent<RectTransform>();
        rect->anchorMin = Vec2(0.0f, 1.0f);
        rect->anchorMax = Vec2(1.0f, 1.0f);
        rect->pivot = Vec2(0.5f, 1.0f);
        rect->sizeDelta = Vec2(0.0f, itemHeight);
        rect->anchoredPosition = Vec2(0.0f, -(static_cast<float>(row) * stride - offset));
        rect->portrait.reset();
        if (slots[k].row != row || rebindAll) {
            slots[k].row = row;
            if (bindItem) bindItem(*item, row);
        }
    }
    rebindAll = false;
}

std::vector<int> ScrollList::ShownRows() const {
    std::vector<int> rows;
    for (const auto& s : slots)
        rows.push_back(s.object ? s.row : -1);
    return rows;
}

} // namespace moorwake::engine
