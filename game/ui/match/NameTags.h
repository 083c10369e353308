// The players' names over their characters: a pool of labels on the match screen, each frame placed where
// the drawn view shows a character's head. A name shows only to a viewer whose camera draws it (the T-Rex
// does not see the humans' floating "HumanUI"), while its character stands within the viewer's sight and
// nothing (a tree, a rock, a hill) stands between the viewer's camera and its head. Without a drawn view
// (headless), or while the large map covers the view, every label stays hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/character/CameraRig.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace moorwake::engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace moorwake::engine

namespace moorwake::game {

class GameHandler;
class MinimapCam;
namespace kit {
class Kit;
}

class NameTags : public engine::Component {
  public:
    static constexpr size_t LABEL_COUNT = 8;

    engine::Ref<GameHandler> gameHandler;
    std::array<engine::Ref<engine::Text>, LABEL_COUNT> labels;
    // Under each label, the bar of the T-Rex's HP (shown for the T-Rex only).
    std::array<engine::Ref<engine::GameObject>, LABEL_COUNT> hpBars;
    std::array<engine::Ref<engine::Image>, LABEL_COUNT> hpFills;
    // The match screen's panels: a name that would touch one is not drawn, so the screen's own pieces stay
    // on top of the world's labels (the minimap's picture is drawn with the world, under every label).
    std::vector<engine::Ref<engine::RectTransform>> hudPanels;

    void Start() override;
    void LateUpdate() override;

  private:
    bool UnderPanel(const engine::RectTransform& label, engine::Vec2 canvasSize) const;
    // Whether the large map covers the view; the map is looked up once it exists, not every frame.
    bool MapCoversView();

    std::string botMark;
    engine::Ref<MinimapCam> minimap;
};

// Who looks: the viewer's character, its sight, its camera and what that camera draws.
struct NameTagViewer {
    engine::Vec3 position{0.0f};
    float sight = 0.0f;
    engine::Vec3 camera{0.0f};
    engine::LayerMask cullingMask = 0;
};
// Whether the name over a head at `head` shows to `viewer`; `onHumanUI` for a human's name. `ray` finds
// what stands in the way (none: nothing does).
bool NameTagVisible(const NameTagViewer& viewer, engine::Vec3 head, bool onHumanUI, const CameraRayFn& ray);

// The label's anchor on the screen for a head at `viewport` (fractions from the bottom-left); empty when the
// head is off the screen.
std::optional<engine::Vec2> NameTagAnchor(std::optional<engine::Vec2> viewport);

// The labels under everything else of the match screen.
NameTags& BuildNameTags(kit::Kit& ui, engine::Transform& canvas, GameHandler& gameHandler);

} // namespace moorwake::game
