// A one-line text entry: typed and composed (IME) text, a limit, and a digits-only mode for room codes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace moorwake::engine {

// Password: any text, shown as one dot per character.
enum class InputContent { Standard, Digits, Password };

// The text is shown by a Text on the same object (textComponent), the placeholder by another label that
// is visible while the field is empty. The platform starts the system's text input (and a phone's
// on-screen keyboard) while a field has the focus.
class InputField : public Component {
  public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit; // the focus left, or the player pressed enter
    Event<const std::string&> onSubmit;  // enter
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    InputContent contentType = InputContent::Standard;
    size_t characterLimit = 0; // in characters (code points); 0: no limit
    bool interactable = true;

    const std::string& Value() const { return value; }
    // Sets the text (cut to the limit and the content type) and raises onValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    // What the system's text input hands over: typed characters, pasted text, a finished composition.
    void InsertText(std::string_view utf8);
    // The composition still being typed in an input method, drawn after the text.
    void SetComposition(std::string_view utf8);
    const std::string& Composition() const { return composition; }
    // Removes the last character as the reader sees it (a letter with its marks, a whole emoji).
    void Backspace();
    void Submit();

    bool Focused() const { return focused; }
    void Focus();
    void Blur();
    // Leaves the field without ending the edit (the back key): no onEndEdit, the text stays.
    void Cancel();

    void Awake() override;
    void OnDisable() override { Blur(); }

  private:
    std::string Filter(std::string_view text) const;
    void Show();
    std::string value;
    std::string composition;
    bool focused = false;
};

} // namespace moorwake::engine
