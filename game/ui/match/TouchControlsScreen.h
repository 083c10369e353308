// The match's controls as the player sees them: the two floating pads, the attack and skill buttons with
// their icons and cool-down overlays, and the two emote buttons, laid out for two thumbs on a landscape
// phone and kept in step with the controls' state every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/boot/Enums.h"

#include <string>
#include <vector>

namespace moorwake::engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class World;
} // namespace moorwake::engine

namespace moorwake::game {

class AttackButton;
class InputManager;
class SkillButton;

// The icon-font glyph for a skill button's sprite (the empty slot has none).
const char* SkillGlyph(SpriteType sprite);
// The attack button's glyph: the spear throw of a human, the bite of the T-Rex.
const char* AttackGlyph(const AttackButton& button);

// One floating pad's pictures: the ring that jumps under the thumb and the stick inside it.
struct PadPictures {
    engine::Ref<engine::RectTransform> pad;
    engine::Ref<engine::RectTransform> stick;
    engine::Ref<engine::Image> padImg;
    engine::Ref<engine::Image> stickImg;
};

// Follows the controls each frame (after Update, so a press seen this frame is drawn this frame): a pad
// held by a thumb sits where the thumb landed with its stick toward the thumb; a free move pad rests in
// the lower left corner and a free sight pad is hidden. The skill button shows its item's icon.
class TouchControlsView : public engine::Component {
  public:
    static constexpr float PAD_SIZE = 280.0f;
    static constexpr float STICK_SIZE = 120.0f;
    // The free move pad's centre, from the canvas's lower left corner.
    static constexpr float MOVE_REST_X = 300.0f;
    static constexpr float MOVE_REST_Y = 260.0f;

    engine::Ref<InputManager> controls;
    PadPictures movePad;
    PadPictures sightPad;
    engine::Ref<engine::Text> skillIcon;
    engine::Ref<engine::Text> attackIcon;
    // Hidden from the end of a match (its result lies under here) to the next T-Rex countdown.
    engine::Ref<engine::GameObject> canvas;
    std::vector<engine::Subscription> subs;

    void LateUpdate() override;

  private:
    void Follow(const PadPictures& pictures, bool held, engine::Vec2 padAt, engine::Vec2 stickAt,
                bool showFree);
};

// What BuildTouchControls made; the buttons are handed to the InputManager before it wakes.
struct TouchControls {
    engine::Ref<AttackButton> attack;
    engine::Ref<SkillButton> skill;
    engine::Ref<engine::Button> smile;
    engine::Ref<engine::Button> dance;
    engine::Ref<TouchControlsView> view;
};

// Builds the controls' canvas in the theme. Call BindTouchControls once the InputManager exists.
TouchControls BuildTouchControls(engine::World& world);
void BindTouchControls(const TouchControls& built, InputManager& controls);

} // namespace moorwake::game
