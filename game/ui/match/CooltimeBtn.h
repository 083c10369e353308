// A button with a cool-down: a press while prepared is reported and starts the cool-down, during which an
// overlay shrinks in steps of 0.1 s (game time) and further presses do nothing.
//
// States: ready (prepared, overlay empty), cooling (not prepared, overlay shrinking, routine running) and
// blocked (not prepared, overlay full, no routine).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace moorwake::game {

class CooltimeBtn : public engine::Component {
  public:
    static constexpr float COOLTIME_STEP_SECONDS = 0.1f;

    // Set before the component wakes: presses of this button reach OnButtonClick. The overlay's fill
    // amount mirrors DisableImg() when set.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> disableImg;

    // Raised with true when a press was taken.
    engine::Event<bool> OnClick;
    // Raised on every change of the prepared flag, also when the value stays the same.
    engine::Event<bool> OnPrepared;

    // Overlay fill: 1 covers the button, 0 uncovers it.
    float DisableImg() const { return fill; }
    float Cooltime() const { return cooltime; }
    // Seconds left in the running cool-down (for the HUD).
    float NowCooltime() const { return nowCooltime; }
    bool IsPrepared() const { return isPrepared; }

    // A press, from the on-screen button, a key or a script.
    void OnButtonClick();
    // Stores the length and stops the running cool-down where it is (flag and overlay stay as they are).
    virtual void SetCooltime(float length);
    void SetInitButton();
    void SetActiveButton();
    void SetDisableButton();

    void Awake() override;

  protected:
    void StartCooltime();
    // Only the length: a running cool-down goes on.
    void StoreCooltime(float length) { cooltime = length; }

  private:
    engine::Routine CooltimeProcess();
    void SetIsPrepared(bool value);
    void SetFill(float value);

    float cooltime = 0.0f;
    float nowCooltime = 0.0f;
    bool isPrepared = false;
    float fill = 1.0f;
    engine::Subscription clickSub;
};

} // namespace moorwake::game
