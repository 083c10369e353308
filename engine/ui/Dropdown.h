// A list of entries of which one is chosen; each entry's text is readable headless.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace moorwake::engine {

class Dropdown : public Component {
  public:
    Event<int> onValueChanged;
    std::vector<std::string> options;

    int Value() const { return value; }
    void SetValue(int v) {
        if (v < 0 || v >= static_cast<int>(options.size()) || v == value) return;
        value = v;
        onValueChanged.Invoke(v);
    }
    void SetValueWithoutNotify(int v) { value = v; }

  private:
    int value = 0;
};

class Slider : public Component {
  public:
    Event<float> onValueChanged;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float Value() const { return value; }
    void SetValue(float v) {
        v = v < minValue ? minValue : (v > maxValue ? maxValue : v);
        if (v == value) return;
        value = v;
        onValueChanged.Invoke(v);
    }
    void SetValueWithoutNotify(float v) { value = v; }

  private:
    float value = 0.0f;
};

} // namespace moorwake::engine
