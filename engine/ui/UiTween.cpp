// Tweens on the tweening library; this file only keeps them running and hands values on.
#include "engine/ui/UiTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <tweeny/tweeny.h>

#include <algorithm>

namespace moorwake::engine {

// Play makes a Running record and hands its setter the start value; Update then advances the
// records by the unscaled frame time, passes on the eased values and drops a record once its time
// is up. PopIn, FloatAway and CountUp are Play calls keyed by the component they change, so
// starting one there replaces what ran on it. Their callbacks hold a Ref and do nothing once it
// yields null.
struct UiTweener::Running {
    const void* key = nullptr;
    tweeny::tween<float> tween;
    float to = 0.0f;
    float seconds = 0.0f;
    float elapsed = 0.0f;
    std::function<void(float)> set;
    std::function<void()> done;
};

namespace {
tweeny::tween<float> Make(float from, float to, UiEase ease) {
    // The library counts in whole steps; a thousand steps spread over the tween's seconds by seek().
    auto t = tweeny::from(from).to(to).during(1000);
    switch (ease) {
    case UiEase::Linear:
        return t.via(tweeny::easing::linear);
    case UiEase::QuadraticOut:
        return t.via(tweeny::easing::quadraticOut);
    case UiEase::ExponentialOut:
        return t.via(tweeny::easing::exponentialOut);
    case UiEase::BackOut:
        return t.via(tweeny::easing::backOut);
    case UiEase::SinusoidalInOut:
        return t.via(tweeny::easing::sinusoidalInOut);
    }
    return t.via(tweeny::easing::linear);
}
} // namespace

UiTweener::UiTweener() = default;
UiTweener::~UiTweener() = default;

void UiTweener::Play(const void* key, float from, float to, float seconds, UiEase ease,
                     std::function<void(float)> set, std::function<void()> done) {
    // The replaced tween vanishes without its end value being set or its completion being called.
    Stop(key);
    auto r = std::make_unique<Running>();
    r->key = key;
    r->tween = Make(from, to, ease);
    r->to = to;
    r->seconds = std::max(seconds, 0.0f);
    r->set = std::move(set);
    r->done = std::move(done);
    if (r->set) r->set(from);
    running.push_back(std::move(r));
}

void UiTweener::Stop(const void* key) {
    std::erase_if(running, [key](const auto& r) { return r->key == key; });
}

bool UiTweener::Playing(const void* key) const {
    return std::any_of(running.begin(), running.end(), [key](const auto& r) { return r->key == key; });
}

size_t UiTweener::Count() const {
    return running.size();
}

void UiTweener::Update() {
    const float dt = world().GetTime().unscaledDeltaTime;
    // Setters and completions may start or stop tweens: work on the ones present now, by key.
    std::vector<std::unique_ptr<Running>> now;
    now.swap(running);
    std::vector<std::function<void()>> finished;
    for (auto& r : now) {
        r->elapsed += dt;
        // A tween of zero seconds ends on its first Update; otherwise p is the share of time used,
        // so 0.11 of 0.22 seconds gives 0.5.
        const float p = r->seconds > 0.0f ? std::min(1.0f, r->elapsed / r->seconds) : 1.0f;
        // The last step lands exactly on the end, whatever the easing's rounding.
        const float v = p >= 1.0f ? r->to : r->tween.seek(p);
        if (r->set) r->set(v);
        if (p >= 1.0f) {
            if (r->done) finished.push_back(std::move(r->done));
            r.reset();
        }
    }
    // A key already present in running was started again by a setter during the loop, so the older
    // record is left out.
    for (auto& r : now) {
        if (r && !Playing(r->key)) running.push_back(std::move(r));
    }
    // Completions run once running is whole again, so they can stop, query or replace the
    // surviving tweens.
    for (auto& f : finished)
        f();
}

void UiTweener::OnDisable() {
    running.clear();
}

void UiTweener::PopIn(RectTransform& rect, float seconds) {
    Ref<RectTransform> ref = rect.SelfRef<RectTransform>();
    Play(&rect, 0.0f, 1.0f, seconds, UiEase::BackOut, [ref](float t) {
        if (RectTransform* r = ref.Get()) {
            // BackOut overshoots 1 before it settles, so the scale briefly passes full size; the
            // alpha needs its clamp for that, and is full from t = 0.625.
            r->scale = 0.85f + 0.15f * t;
            r->alpha = std::clamp(t * 1.6f, 0.0f, 1.0f);
        }
    });
}

void UiTweener::FloatAway(RectTransform& rect, float rise, float seconds) {
    Ref<RectTransform> ref = rect.SelfRef<RectTransform>();
    const float startY = rect.anchoredPosition.y;
    Play(
        &rect, 0.0f, 1.0f, seconds, UiEase::QuadraticOut,
        [ref, startY, rise](float t) {
            if (RectTransform* r = ref.Get()) {
                r->anchoredPosition.y = startY + rise * t;
                // Opaque for the first 60% of the rise, then falling: t = 0.8 gives 1 - 0.2 / 0.4
                // = 0.5.
                r->alpha = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
            }
        },
        [ref, startY] {
            if (RectTransform* r = ref.Get()) {
                // The fade ended at alpha 0 and a raised position; both are put back so the object
                // can be shown again.
                r->anchoredPosition.y = startY;
                r->alpha = 1.0f;
                r->gameObject().SetActive(false);
            }
        });
}

void UiTweener::CountUp(Text& label, int from, int to, float seconds,
                        std::function<std::string(int)> format) {
    Ref<Text> ref = label.SelfRef<Text>();
    Play(&label, static_cast<float>(from), static_cast<float>(to), seconds, UiEase::ExponentialOut,
         [ref, format, to](float v) {
             // The cast drops fractions: counting from 0 to 250, a value of 249.7 shows 249, and
             // the end shows exactly 250.
             if (Text* t = ref.Get())
                 t->text = format(v >= static_cast<float>(to) ? to : static_cast<int>(v));
         });
}

} // namespace moorwake::engine
