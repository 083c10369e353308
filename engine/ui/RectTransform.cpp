// Rectangles of UI elements on the canvas, resolved through the chain of parent rect transforms.
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace moorwake::engine {

UiRect RectAnchors::Place(const UiRect& parent) const {
    const float minX = parent.x + parent.width * anchorMin.x;
    const float maxX = parent.x + parent.width * anchorMax.x;
    const float minY = parent.y + parent.height * anchorMin.y;
    const float maxY = parent.y + parent.height * anchorMax.y;
    UiRect rect;
    rect.width = (maxX - minX) + sizeDelta.x;
    rect.height = (maxY - minY) + sizeDelta.y;
    // The anchors' reference point is where the pivot would sit with a zero anchored position.
    const float refX = minX + (maxX - minX) * pivot.x;
    const float refY = minY + (maxY - minY) * pivot.y;
    rect.x = refX + anchoredPosition.x - rect.width * pivot.x;
    rect.y = refY + anchoredPosition.y - rect.height * pivot.y;
    return rect;
}

UiRect RectTransform::RectInParent(const UiRect& parent, bool portraitCanvas) const {
    const RectAnchors& anchors = portraitCanvas && portrait ? *portrait : Landscape();
    UiRect rect = anchors.Place(parent);
    if (scale != 1.0f) {
        const float px = rect.x + rect.width * anchors.pivot.x;
        const float py = rect.y + rect.height * anchors.pivot.y;
        rect.width *= scale;
        rect.height *= scale;
        rect.x = px - rect.width * anchors.pivot.x;
        rect.y = py - rect.height * anchors.pivot.y;
    }
    return rect;
}

UiRect RectTransform::RectOnCanvas(Vec2 canvasSize) const {
    // Walk up iteratively: UI trees are shallow, but recursion depth should not depend on scene data.
    const RectTransform* chain[32];
    int depth = 0;
    for (const Transform* t = &gameObject().transform(); t != nullptr && depth < 32; t = t->Parent()) {
        if (const auto* rt = t->gameObject().GetComponent<RectTransform>()) chain[depth++] = rt;
    }
    const bool portraitCanvas = canvasSize.y > canvasSize.x;
    UiRect rect{0.0f, 0.0f, canvasSize.x, canvasSize.y};
    while (depth > 0)
        rect = chain[--depth]->RectInParent(rect, portraitCanvas);
    return rect;
}

} // namespace moorwake::engine
