// One description of the match's cameras, shared by the window's match view and the screenshot scenes.
#include "game/view/MatchCameras.h"

#include "engine/render/Layers.h"

#include <glm/gtc/quaternion.hpp>

namespace moorwake::game {

using namespace engine::render;

namespace {
constexpr float HUMAN_SIGHT = 110.0f; // where the fog ends for a human's camera
}

void ApplyPlayerView(CameraView& cam, bool ghost) {
    cam.cullingMask = ghost ? LayerMask({"Default", "UI", "ResqueZone", "MinimapInvinsible", "Item", "Bullet",
                                         "HumanUI", "Ghost", "Terrain", "Water", "Effect"})
                            : LayerMask({"Default", "UI", "ResqueZone", "MinimapInvinsible", "Item", "Bullet",
                                         "HumanUI", "Terrain", "Water", "Effect"});
    cam.layerCullDistances = LayerCullDistances({{"Item", 60}, {"Default", 160}});
    cam.fog = Fog{true, glm::vec3(0.83f), 15.0f, HUMAN_SIGHT};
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
