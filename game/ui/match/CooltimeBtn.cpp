// Cool-down button states and the stepped cool-down routine.
#include "game/ui/match/CooltimeBtn.h"

namespace moorwake::game {

void CooltimeBtn::Awake() {
    if (engine::Button* b = button.Get()) clickSub = b->onClick.Subscribe([this] { OnButtonClick(); });
    SetFill(fill);
}

void CooltimeBtn::OnButtonClick() {
    if (!isPrepared) return;
    // Listeners run before the cool-down starts, so a length they set with SetCooltime already
    // counts for this press.
    OnClick.Invoke(true);
    StartCooltime();
}

void CooltimeBtn::SetCooltime(float length) {
    cooltime = length;
    StopAllRoutines();
}

void CooltimeBtn::SetInitButton() {
    SetFill(1.0f);
    SetIsPrepared(false);
}

void CooltimeBtn::SetActiveButton() {
    SetFill(0.0f);
    SetIsPrepared(true);
}

void CooltimeBtn::SetDisableButton() {
    StopAllRoutines();
    SetFill(1.0f);
    SetIsPrepared(false);
}

void CooltimeBtn::StartCooltime() {
    StartRoutine(CooltimeProcess());
}

engine::Routine CooltimeBtn::CooltimeProcess() {
    SetInitButton();
    nowCooltime = cooltime;
    const engine::WaitSeconds step(COOLTIME_STEP_SECONDS); // one wait object for every step
    // With cooltime 0.25 the fill goes 0.6, 0.2, -0.2 with a wait after each, so the button is
    // ready after three steps; SetActiveButton then puts the fill at 0. A length of 0 skips the
    // loop and the button is ready at once.
    while (nowCooltime > 0.0f) {
        nowCooltime -= COOLTIME_STEP_SECONDS;
        // StoreCooltime can set the length to 0 mid-run, so the division is guarded.
        SetFill(cooltime > 0.0f ? nowCooltime / cooltime : 0.0f);
        co_await step;
    }
    SetActiveButton();
}

void CooltimeBtn::SetIsPrepared(bool value) {
    isPrepared = value;
    OnPrepared.Invoke(value);
}

void CooltimeBtn::SetFill(float value) {
    fill = value;
    if (engine::Image* image = disableImg.Get()) image->fillAmount = value;
}

} // namespace moorwake::game
