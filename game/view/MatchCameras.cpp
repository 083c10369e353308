// One description of the match's cameras, shared by the window's match view and the screenshot scenes.
#include "game/view/MatchCameras.h"

#include "engine/render/Layers.h"
#include "game/character/CharData.h"

#include <glm/gtc/quaternion.hpp>

namespace moorwake::game {

using namespace engine::render;

namespace {
// The fog thickens from this share of the sight on; props and items stop a little past its end, where
// the fog has hidden them already.
constexpr float FOG_START_SHARE = 0.35f;
constexpr int CULL_MARGIN = 4;
} // namespace

int RenderLayerOf(int worldLayer) {
    return LayerIndex(engine::LayerToName(worldLayer));
}

uint32_t RenderMaskOf(engine::LayerMask worldMask) {
    uint32_t mask = 0;
    for (int i = 0; i < engine::LAYER_COUNT; ++i) {
        if ((worldMask & engine::LayerBit(i)) == 0) continue;
        const int r = RenderLayerOf(i);
        if (r >= 0) mask |= 1U << static_cast<unsigned>(r);
    }
    return mask;
}

void ApplyCharacterView(CameraView& cam, engine::LayerMask worldCulling, float sight) {
    cam.cullingMask = RenderMaskOf(worldCulling) | LayerMask({"Water", "Effect"});
    const int reach = static_cast<int>(sight) + CULL_MARGIN;
    cam.layerCullDistances =
        LayerCullDistances({{"Item", reach}, {"Default", reach}, {"Ghost", reach}, {"Bullet", reach}});
    cam.fog = Fog{true, glm::vec3(0.83f), sight * FOG_START_SHARE, sight};
}

void ApplyPlayerView(CameraView& cam, bool ghost) {
    const engine::LayerMask human = engine::MaskOf(
        {"Default", "UI", "ResqueZone", "MinimapInvinsible", "Item", "Bullet", "HumanUI", "Terrain"});
    ApplyCharacterView(cam, ghost ? human | engine::LayerBit(engine::layers::GHOST) : human,
                       CharData::Human().sight);
}

CameraView MinimapCamera(glm::vec3 focus, bool ghost) {
    CameraView minimapCam;
    minimapCam.target = CameraTarget::Minimap;
    minimapCam.orthographic = true;
    minimapCam.orthoSize = 45.0f;
    minimapCam.position = focus + glm::vec3(0, 60.0f, 0);
    minimapCam.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    minimapCam.nearPlane = 1.0f;
    minimapCam.farPlane = 200.0f;
    minimapCam.drawSky = false;
    minimapCam.clearColour = glm::vec3(0.22f, 0.52f, 0.72f);
    minimapCam.cullingMask = ghost ? LayerMask({"MinimapOnly", "HumanIcon", "DinoIcon", "GhostIcon", "Icon"})
                                   : LayerMask({"MinimapOnly", "HumanIcon", "Icon"});
    return minimapCam;
}

} // namespace moorwake::game
