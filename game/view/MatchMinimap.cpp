// The minimap camera, the icons and the picture's place, all read from the match screen's state.
#include "game/view/MatchMinimap.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/RectTransform.h"
#include "game/character/CharHandler.h"
#include "game/character/CharSkill.h"
#include "game/match/GameHandler.h"
#include "game/ui/match/MinimapCam.h"
#include "game/view/MatchCameras.h"

#include <glm/gtc/matrix_transform.hpp>

namespace moorwake::game {

using namespace engine::render;

namespace {
constexpr float ICON_LIFT = 8.0f;    // above the character, under the camera
constexpr float PANEL_BORDER = 6.0f; // canvas units: the picture sits inside the panel's frame

glm::vec4 TintOf(game::MinimapIconKind kind) {
    switch (kind) {
    case game::MinimapIconKind::Mine:
        return {1.0f, 0.85f, 0.1f, 1.0f};
    case game::MinimapIconKind::Human:
        return {0.2f, 0.5f, 1.0f, 1.0f};
    case game::MinimapIconKind::Dino:
        return {0.9f, 0.15f, 0.1f, 1.0f};
    case game::MinimapIconKind::Grave:
        return {0.85f, 0.88f, 0.92f, 1.0f};
    }
    return glm::vec4(1.0f);
}
} // namespace

game::MinimapCam* MatchMinimap::Cam(const engine::World& world) {
    if (!cam) {
        if (auto* found = world.FindComponent<game::MinimapCam>()) cam = found->SelfRef<game::MinimapCam>();
    }
    return cam.Get();
}

game::GameHandler* MatchMinimap::Rules(const engine::World& world) {
    if (!rules) {
        if (auto* found = world.FindComponent<game::GameHandler>())
            rules = found->SelfRef<game::GameHandler>();
    }
    return rules.Get();
}

CameraView MatchMinimap::Camera(const engine::World& world, glm::vec3 focus, bool ghost) {
    const game::MinimapCam* mc = Cam(world);
    if (mc == nullptr) return MinimapCamera(focus, ghost);
    const engine::Vec3 at = mc->Position();
    CameraView view = MinimapCamera(glm::vec3(at.x, 0.0f, at.z), ghost);
    view.position.y = at.y;
    view.orthoSize = mc->OrthoSize();
    // The locator's ten seconds: the T-Rex's icon shows on this player's minimap too.
    engine::LayerMask worldMask = mc->CullingMask();
    const game::GameHandler* gh = Rules(world);
    const game::CharHandler* me = gh != nullptr ? gh->MyChar() : nullptr;
    const auto* skill = me != nullptr ? me->gameObject().GetComponent<game::CharSkill>() : nullptr;
    if (skill != nullptr && skill->ShowsDinoOnMinimap())
        worldMask |= engine::LayerBit(engine::NameToLayer("DinoIcon"));
    view.cullingMask = LayerMask({"MinimapOnly"}) | RenderMaskOf(worldMask);
    return view;
}

void MatchMinimap::AddIcons(const engine::World& world, const ArtLibrary& art, DrawList& out) {
    const game::GameHandler* gh = Rules(world);
    if (gh == nullptr) return;
    const game::MinimapCam* mc = Cam(world);
    game::CollectMinimapIcons(*gh, mc != nullptr ? mc->IconSize() : game::MinimapCam::ICON_SIZE, icons);
    const MeshHandle disc = art.Prop("icon_disc"), arrow = art.Prop("icon_arrow");
    for (const game::MinimapIcon& icon : icons) {
        DrawItem d;
        d.mesh = icon.kind == game::MinimapIconKind::Mine ? arrow : disc;
        const glm::vec3 at(icon.position.x, icon.position.y + ICON_LIFT, icon.position.z);
        // The meshes lie flat, one unit from their middle to their edge: half the icon's width.
        d.model = glm::scale(
            glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(icon.heading), glm::vec3(0, 1, 0)),
            glm::vec3(icon.size * 0.5f));
        d.layer = RenderLayerOf(icon.layer);
        d.tint = TintOf(icon.kind);
        d.unlit = true;
        d.castsShadow = false;
        out.items.push_back(d);
    }
}

std::optional<ViewportRect> MatchMinimap::ScreenRect(const engine::World& world, int pixelWidth,
                                                     int pixelHeight) {
    const game::MinimapCam* mc = Cam(world);
    const engine::RectTransform* panel = mc != nullptr ? mc->Panel() : nullptr;
    if (panel == nullptr) return std::nullopt;
    const engine::CanvasSpace space = engine::CanvasSpace::ForScreen(pixelWidth, pixelHeight);
    engine::UiRect r = panel->RectOnCanvas(space.canvasSize);
    r.x += PANEL_BORDER;
    r.y += PANEL_BORDER;
    r.width -= 2.0f * PANEL_BORDER;
    r.height -= 2.0f * PANEL_BORDER;
    return ViewportRect{r.x / space.canvasSize.x, r.y / space.canvasSize.y, r.width / space.canvasSize.x,
                        r.height / space.canvasSize.y};
}

} // namespace moorwake::game
