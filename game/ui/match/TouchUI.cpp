// Touch area notifications.
#include "game/ui/match/TouchUI.h"

namespace moorwake::game {

void TouchUI::Down(const PointerData& pointer) {
    eventData = pointer;
    OnTouchDown.Invoke(eventData);
    // Set after the handlers run, so they still see the area as not held during a press, and as
    // held during a release.
    isTouch = true;
}

void TouchUI::Up(const PointerData& pointer) {
    eventData = pointer;
    OnTouchUp.Invoke(eventData);
    isTouch = false;
}

void TouchUI::Drag(const PointerData& pointer) {
    eventData = pointer;
    OnTouchDrag.Invoke(eventData);
}

void TouchUI::Tick() {
    // A finger that stays still is reported again from the stored eventData; one pressed and
    // released before this call raises no OnTouch.
    if (isTouch) OnTouch.Invoke(eventData);
}

void TouchUI::ClearHandlers() {
    OnTouchDown.Clear();
    OnTouchUp.Clear();
    OnTouchDrag.Clear();
    OnTouch.Clear();
}

} // namespace moorwake::game
