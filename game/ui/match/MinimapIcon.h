// The minimap's character icons as values, made from the match's characters every frame: where each lies,
// which way it points, how big it is drawn, and the layer that decides which minimap cameras see it.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "game/boot/Enums.h"

#include <vector>

namespace moorwake::game {

class GameHandler;

enum class MinimapIconKind {
    Mine,  // the local player's own living character (Icon_Minimap_Mine), turning with it
    Human, // another living human
    Dino,  // the T-Rex
    Grave, // a dead human, a ghost (Icon_Minimap_RIP)
};

struct MinimapIcon {
    int32_t actor = 0;
    engine::Vec3 position{0.0f};
    // Degrees about the vertical axis, 0 facing +z. A fixed icon lies flat facing north whatever its
    // character does: only the local player's own living icon shows a heading.
    float heading = 0.0f;
    bool isFixedRotate = true;
    float size = 9.0f; // drawn width and height in world units
    MinimapIconKind kind = MinimapIconKind::Human;
    int layer = 0; // "HumanIcon", "DinoIcon" or "GhostIcon"
};

// Replaces `out` with one icon per character of the match, `size` wide.
void CollectMinimapIcons(const GameHandler& gameHandler, float size, std::vector<MinimapIcon>& out);

// Whether a minimap camera drawing `cullingMask` shows the icon.
inline bool ShowsOn(const MinimapIcon& icon, engine::LayerMask cullingMask) {
    return (cullingMask & engine::LayerBit(icon.layer)) != 0;
}

} // namespace moorwake::game
