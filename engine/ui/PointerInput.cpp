// Press, slide, drag and focus tracking per finger.
#include "engine/ui/PointerInput.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace moorwake::engine {

// Turns finger events into presses, slides, list drags and focus changes. Down claims a slot and
// records what lies under the finger, Move slides a slider or turns the press into a list drag,
// and Up frees the slot and, sliders aside, acts only if the finger lifts on the target it went
// down on. The focused field and the open dropdown are shared by all fingers, so a press elsewhere
// by any tracked finger ends both. Events for a finger without a slot do nothing.
PointerInput::Finger* PointerInput::Slot(int64_t finger) {
    for (auto& f : fingers) {
        if (f.down && f.id == finger) return &f;
    }
    return nullptr;
}

InputField* PointerInput::Focused() const {
    InputField* field = focused.Get();
    return field != nullptr && field->Focused() ? field : nullptr; // a hidden field gave up its focus
}

void PointerInput::Focus(InputField* field) {
    InputField* before = focused.Get();
    if (before == field) return;
    // Blurring first lets the old field raise onEndEdit before the new one takes the focus.
    if (before != nullptr) before->Blur();
    focused = field != nullptr ? field->SelfRef<InputField>() : Ref<InputField>();
    if (field != nullptr) field->Focus();
}

void PointerInput::SlideTo(Finger& f, Vec2 point, const UiTree& tree) {
    Slider* slider = f.target.slider.Get();
    if (slider == nullptr || !slider->interactable || !slider->IsActiveAndEnabled()) return;
    const UiElement* e = tree.Find(slider->gameObject());
    if (e == nullptr || e->area.width <= 0.0f) return;
    // With an area starting at x 100 and 400 wide, a point at x 200 gives 0.25. The clamp pins a
    // finger that slides past either end.
    slider->SetNormalizedValue(std::clamp((point.x - e->area.x) / e->area.width, 0.0f, 1.0f));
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
    *slot = Finger{};
    slot->id = finger;
    slot->down = true;
    slot->start = slot->last = canvasPoint;
    slot->target = tree.HitTest(canvasPoint);
    if (ScrollList* list = tree.ScrollListAt(canvasPoint)) slot->list = list->SelfRef<ScrollList>();
    if (DragArea* area = tree.DragAreaAt(canvasPoint)) {
        slot->area = area->SelfRef<DragArea>();
        area->onPointerDown.Invoke(canvasPoint);
    }
    if (Dropdown* d = open.Get(); d != nullptr && slot->target.dropdown.Get() != d) {
        d->expanded = false;
        open = {};
    }
    if (focused && slot->target.input.Get() != focused.Get()) Focus(nullptr);
    SlideTo(*slot, canvasPoint, tree);
}

void PointerInput::Move(int64_t finger, Vec2 canvasPoint, const UiTree& tree) {
    Finger* slot = Slot(finger);
    if (slot == nullptr) return;
    if (slot->target.slider) {
        SlideTo(*slot, canvasPoint, tree);
        return;
    }
    if (DragArea* area = slot->area.Get(); area != nullptr && !slot->dragging) {
        const Vec2 moved = canvasPoint - slot->start;
        if (!slot->turning && std::abs(moved.x) >= DRAG_THRESHOLD && std::abs(moved.x) >= std::abs(moved.y)) {
            slot->turning = true;
            slot->target = {}; // turning is not a press of what lies under the finger
        }
        if (slot->turning) {
            area->onDrag.Invoke(canvasPoint);
            slot->last = canvasPoint;
            return;
        }
    }
    ScrollList* list = slot->list.Get();
    if (list == nullptr) return;
    if (!slot->dragging && std::abs(canvasPoint.y - slot->start.y) >= DRAG_THRESHOLD) {
        slot->dragging = true;
        slot->target = {}; // a drag is not a press of the row it started on
    }
    // Canvas y points up and the offset counts down the list: dragging up shows later rows.
    if (slot->dragging) list->ScrollBy(canvasPoint.y - slot->last.y);
    slot->last = canvasPoint;
}

bool PointerInput::Up(int64_t finger, Vec2 canvasPoint, const UiTree& tree) {
    Finger* slot = Slot(finger);
    if (slot == nullptr) return false;
    const Finger f = *slot;
    *slot = Finger{};
    if (f.turning) return true;
    if (f.dragging || f.target.Empty()) return f.dragging;
    if (f.target.slider) return true; // it followed the finger already
    if (!(tree.HitTest(canvasPoint) == f.target)) return false;
    if (Button* button = f.target.button.Get()) return button->Press();
    if (InputField* field = f.target.input.Get()) {
        if (!field->interactable || !field->IsActiveAndEnabled()) return false;
        Focus(field);
        return true;
    }
    if (Dropdown* d = f.target.dropdown.Get()) {
        if (!d->interactable || !d->IsActiveAndEnabled()) return false;
        if (f.target.option >= 0) {
            d->SetValue(f.target.option);
            d->expanded = false;
            open = {};
        } else {
            d->expanded = !d->expanded;
            open = d->expanded ? d->SelfRef<Dropdown>() : Ref<Dropdown>();
        }
        return true;
    }
    Toggle* toggle = f.target.toggle.Get();
    if (toggle == nullptr || !toggle->interactable || !toggle->IsActiveAndEnabled()) return false;
    const bool before = toggle->IsOn();
    toggle->SetIsOn(!before);
    return toggle->IsOn() != before;
}

bool PointerInput::Wheel(Vec2 canvasPoint, float notches, const UiTree& tree) {
    ScrollList* list = tree.ScrollListAt(canvasPoint);
    if (list == nullptr) return false;
    // The offset grows towards later rows, so positive notches go back towards the earlier ones.
    list->ScrollBy(-notches * WHEEL_STEP);
    return true;
}

// Forgets the press without acting on it; slider values and scrolling already applied stay as they
// are.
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
