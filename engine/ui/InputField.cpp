// Text entry state: filtering, limits and focus.
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/text/Breaks.h"
#include "engine/text/Utf8.h"

namespace moorwake::engine {

void InputField::Awake() {
    if (!textComponent) {
        if (auto* t = gameObject().GetComponent<Text>()) textComponent = t->SelfRef<Text>();
    }
    Show();
}

std::string InputField::Filter(std::string_view text) const {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const engine::text::CodePoint cp = engine::text::DecodeAt(text, i);
        const std::string_view ch = text.substr(i, cp.length);
        i += cp.length;
        if (!cp.valid) continue;                              // bytes that are no character
        if (ch == "\n" || ch == "\r" || ch == "\t") continue; // one line
        if (contentType == InputContent::Digits && (ch.size() != 1 || ch[0] < '0' || ch[0] > '9')) continue;
        if (characterLimit > 0 && count >= characterLimit) break;
        out.append(ch);
        ++count;
    }
    return out;
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    value = Filter(text);
    Show();
}

void InputField::SetText(std::string_view text) {
    std::string next = Filter(text);
    if (next == value) return;
    value = std::move(next);
    Show();
    onValueChanged.Invoke(value);
}

void InputField::InsertText(std::string_view utf8) {
    if (!interactable) return;
    composition.clear();
    SetText(value + std::string(utf8));
    // SetText returns early when the value is unchanged, as at the limit, and the cleared
    // composition would then stay on screen.
    Show();
}

void InputField::SetComposition(std::string_view utf8) {
    composition.assign(utf8);
    Show();
}

void InputField::Backspace() {
    if (!interactable || value.empty()) return;
    SetText(std::string_view(value).substr(0, engine::text::LastGraphemeStart(value)));
}

void InputField::Submit() {
    onSubmit.Invoke(value);
    Blur();
}

void InputField::Focus() {
    if (!interactable || focused) return;
    focused = true;
    Show();
}

void InputField::Blur() {
    if (!focused) return;
    // Cleared before the event, so a listener that calls Blur again does not raise onEndEdit
    // twice.
    focused = false;
    composition.clear();
    Show();
    onEndEdit.Invoke(value);
}

void InputField::Cancel() {
    if (!focused) return;
    focused = false;
    composition.clear();
    Show();
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) {
        if (contentType == InputContent::Password) {
            std::string dots;
            for (const char c : value + composition)
                if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) dots += "\u2022";
            t->text = dots;
        } else {
            t->text = value + composition;
        }
    }
    if (Text* p = placeholder.Get()) p->SetEnabled(value.empty() && composition.empty());
}

} // namespace moorwake::engine
