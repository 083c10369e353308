// The minimap camera's mover: above the local character, held inside the map's bounds, or over the middle
// of the whole map while the large map is open; which layers it draws (the local player's own kind, every
// kind for a ghost or a T-Rex in the fever); and the two panels the picture is shown in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/map/MapAsset.h"

#include <vector>

namespace moorwake::engine {
class Button;
class GameObject;
class RectTransform;
} // namespace moorwake::engine

namespace moorwake::game {

class CharHandler;
class GameHandler;

// The camera's x and z: the character's, each clamped to the bounds, or the whole map's middle.
engine::Vec2 MinimapFocus(const MinimapBounds& bounds, engine::Vec2 firstPos, engine::Vec2 character,
                          bool isWideView);

class MinimapCam : public engine::Component {
  public:
    // Icon widths in world units, with the large map closed and open.
    static constexpr float ICON_SIZE = 9.0f;
    static constexpr float WIDE_ICON_SIZE = 21.0f;

    // Set by the scene.
    MinimapBounds bounds{-189.7f, 40.5f, -143.0f, 11.5f};
    float firstY = 60.0f;
    engine::Vec3 firstPos{-74.6f, 60.0f, -65.75f}; // over the middle of the map
    float orthoSize = 45.0f;                       // half the picture's side, in world units
    float wideOrthoSize = 140.0f;                  // the same with the large map open: the whole island
    engine::Ref<GameHandler> gameHandler;
    engine::Ref<engine::Button> minimapBtn;      // opens the large map
    engine::Ref<engine::Button> minimapCloseBtn; // closes it
    engine::Ref<engine::GameObject> minimapImg;  // the corner panel the picture is shown in
    engine::Ref<engine::GameObject> wideMapImg;  // the large map's panel

    bool IsWideView() const { return isWideView; }
    void SetWideView(bool open);
    // The local character the camera follows (none: it stays where it is).
    void SetMyChar(CharHandler* character);

    engine::Vec3 Position() const { return {x, firstY, z}; }
    float OrthoSize() const { return isWideView ? wideOrthoSize : orthoSize; }
    float IconSize() const { return isWideView ? WIDE_ICON_SIZE : ICON_SIZE; }
    engine::LayerMask CullingMask() const { return cullingMask; }
    // Items change it for a while (the locator shows the T-Rex).
    void SetCullingMask(engine::LayerMask mask) { cullingMask = mask; }
    // The panel showing the picture now.
    const engine::RectTransform* Panel() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Follow();
    void ShowPanels();

    bool isWideView = false;
    float x = 0.0f, z = 0.0f;
    engine::LayerMask cullingMask = 0;
    engine::Ref<CharHandler> myCharTr;
    std::vector<engine::Subscription> subs;
    engine::Subscription charSub;
};

} // namespace moorwake::game
