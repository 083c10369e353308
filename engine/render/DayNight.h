// The match's day and night looks: sky, ambient and fog colours and the main light's strength.
#pragma once

#include "engine/render/DrawList.h"

namespace moorwake::engine::render {

struct DayNightLook {
    bool isNight = false;
    bool drawSky = true;
    glm::vec3 ambient{1.0f};
    glm::vec3 fogColour{212.0f / 255.0f};
    float lightIntensity = 1.0f;
    glm::vec3 clearColour{0.0f};
};

// Night: no sky, ambient and fog (30, 30, 30)/255 and light 0.8; day: the sky, white ambient, morning fog
// (212, 212, 212)/255 and full light.
DayNightLook LookFor(bool night);
// Puts a look on a frame's light and on every scene camera's fog and sky.
void ApplyLook(const DayNightLook& look, DrawList& list);

} // namespace moorwake::engine::render
