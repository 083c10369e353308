// From objects to draw items: the renderer itself never sees a GameObject.
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace moorwake::engine::render {

// Objects become draw items here: the walk over the world skips what can't be shown, copies each
// renderer's settings, and takes its placement from this function. That recurses up to the root,
// so a parent's matrix multiplies from the left and a child's scale applies first.
glm::mat4 WorldMatrix(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition) *
                            glm::mat4_cast(t.localRotation) * glm::scale(glm::mat4(1.0f), t.localScale);
    return t.Parent() != nullptr ? WorldMatrix(*t.Parent()) * local : local;
}

void CollectDrawItems(const World& world, DrawList& out) {
    for (GameObject* object : world.Objects()) {
        const auto* renderer = object->GetComponent<MeshRenderer>();
        // Mesh handle 0 means no mesh was assigned.
        if (renderer == nullptr || !renderer->IsActiveAndEnabled() || renderer->mesh == 0) continue;
        DrawItem item;
        item.mesh = renderer->mesh;
        item.model = WorldMatrix(object->transform());
        item.layer = object->layer;
        item.tint = renderer->tint;
        item.castsShadow = renderer->castsShadow;
        item.unlit = renderer->unlit;
        if (renderer->animator) {
            const auto palette = renderer->animator->Player().Palette();
            // The offset must be read before the insert: with 40 matrices already in the list, a
            // 20-bone palette gets offset 40 and fills 40 to 59.
            item.paletteOffset = static_cast<uint32_t>(out.palettes.size());
            item.paletteCount = static_cast<uint32_t>(palette.size());
            out.palettes.insert(out.palettes.end(), palette.begin(), palette.end());
        }
        out.items.push_back(item);
    }
}

} // namespace moorwake::engine::render
