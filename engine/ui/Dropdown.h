// A list of entries of which one is chosen, and a bar with a handle; both readable headless.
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
    // The entry list is open under the dropdown (a press on the closed dropdown opens it).
    bool expanded = false;
    bool interactable = true;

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
    bool interactable = true;
    float Value() const { return value; }
    void SetValue(float v) {
        v = v < minValue ? minValue : (v > maxValue ? maxValue : v);
        if (v == value) return;
        value = v;
        onValueChanged.Invoke(v);
    }
    void SetValueWithoutNotify(float v) { value = v; }
    // Where the value sits between the ends, 0 to 1.
    float NormalizedValue() const {
        return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
    }
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  private:
    float value = 0.0f;
};

} // namespace moorwake::engine
