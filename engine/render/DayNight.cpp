// Day and night values, applied to the light and the scene cameras of a frame.
#include "engine/render/DayNight.h"

namespace moorwake::engine::render {

namespace {
// Turns a night flag into a set of colours and strengths, then writes that set over the light and
// the scene cameras already in a DrawList, so the cameras must be added first.
const glm::vec3 NIGHT_COLOUR{30.0f / 255.0f};
const glm::vec3 MORNING_FOG{212.0f / 255.0f};
} // namespace

DayNightLook LookFor(bool night) {
    DayNightLook look;
    look.isNight = night;
    look.drawSky = !night;
    look.ambient = night ? NIGHT_COLOUR : glm::vec3(1.0f);
    look.fogColour = night ? NIGHT_COLOUR : MORNING_FOG;
    look.lightIntensity = night ? 0.8f : 1.0f;
    // Equal to the fog colour, so fully fogged ground meets a cleared background without an edge.
    look.clearColour = night ? NIGHT_COLOUR : MORNING_FOG;
    return look;
}

void ApplyLook(const DayNightLook& look, DrawList& list) {
    list.light.ambient = look.ambient;
    list.light.intensity = look.lightIntensity;
    for (CameraView& camera : list.cameras) {
        if (camera.target != CameraTarget::Scene) continue;
        // Only the colour changes; enabled, start and end stay as the camera set them.
        camera.fog.colour = look.fogColour;
        camera.drawSky = look.drawSky;
        camera.clearColour = look.clearColour;
    }
}

} // namespace moorwake::engine::render
