// Press tracking per finger.
#include "engine/ui/PointerInput.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace moorwake::engine {

PointerInput::Finger* PointerInput::Slot(int64_t finger) {
    for (auto& f : fingers) {
        if (f.down && f.id == finger) return &f;
    }
    return nullptr;
}

void PointerInput::Down(int64_t finger, Vec2 canvasPoint, const UiTree& tree) {
    Finger* slot = Slot(finger);
    if (slot == nullptr) {
        for (auto& f : fingers) {
            if (!f.down) {
                slot = &f;
                break;
            }
        }
    }
    if (slot == nullptr) return; // more fingers than we track: the extra ones press nothing
    slot->id = finger;
    slot->down = true;
    slot->target = tree.HitTest(canvasPoint);
}

bool PointerInput::Up(int64_t finger, Vec2 canvasPoint, const UiTree& tree) {
    Finger* slot = Slot(finger);
    if (slot == nullptr) return false;
    const PointerTarget pressed = slot->target;
    *slot = Finger{};
    if (pressed.Empty() || !(tree.HitTest(canvasPoint) == pressed)) return false;
    if (Button* button = pressed.button.Get()) return button->Press();
    Toggle* toggle = pressed.toggle.Get();
    if (toggle == nullptr || !toggle->interactable || !toggle->IsActiveAndEnabled()) return false;
    const bool before = toggle->IsOn();
    toggle->SetIsOn(!before);
    return toggle->IsOn() != before;
}

void PointerInput::Cancel(int64_t finger) {
    if (Finger* slot = Slot(finger)) *slot = Finger{};
}

void PointerInput::CancelAll() {
    for (auto& f : fingers)
        f = Finger{};
}

size_t PointerInput::FingersDown() const {
    size_t n = 0;
    for (const auto& f : fingers)
        n += f.down ? 1 : 0;
    return n;
}

} // namespace moorwake::engine
