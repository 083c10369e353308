// UI animations on real time: a value eased from one number to another and handed to a setter each frame.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace moorwake::engine {

class RectTransform;
class Text;

enum class UiEase { Linear, QuadraticOut, ExponentialOut, BackOut, SinusoidalInOut };

// Runs the tweens of one screen; they advance in Update by the unscaled frame time (a paused match or a
// slowed clock does not freeze a popup) and stop with the component.
class UiTweener : public Component {
  public:
    UiTweener();
    ~UiTweener() override;

    // Starts easing from -> to over seconds; the setter gets the start value at once and the end value
    // last. A new tween on the same key (any pointer, usually the animated component) replaces the old one.
    void Play(const void* key, float from, float to, float seconds, UiEase ease,
              std::function<void(float)> set, std::function<void()> done = {});
    void Stop(const void* key);
    bool Playing(const void* key) const;
    size_t Count() const;

    // The animations the screens use.
    // A popup grows from 85% and fades in.
    void PopIn(RectTransform& rect, float seconds = 0.22f);
    // A notice rises by `rise` canvas units and fades out, then its object is switched off.
    void FloatAway(RectTransform& rect, float rise, float seconds);
    // A number counts up on a label, written through the format (for example "+250").
    void CountUp(Text& label, int from, int to, float seconds, std::function<std::string(int)> format);

    void Update() override;
    void OnDisable() override;

  private:
    struct Running;
    std::vector<std::unique_ptr<Running>> running;
};

} // namespace moorwake::engine
