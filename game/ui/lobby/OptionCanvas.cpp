// Options written through the global state as the controls move; saved only on request.
#include "game/ui/lobby/OptionCanvas.h"

#include "game/boot/GameManager.h"

#include <algorithm>

namespace moorwake::game {

// Ties the option controls to the shared game statics: moving a control goes straight to its
// setter, and the graphics quality also decides the render size raised through OnRenderSize. Start
// subscribes first and loads the saved values second. Nothing is asked to be stored until
// SaveOptionData runs.
void OptionCanvas::Start() {
    auto& s = GameManager::Statics(world());
    if (auto* v = volumeSlider.Get())
        volumeSub = v->onValueChanged.Subscribe([&s](float x) { s.SetVolume(x); });
    if (auto* v = sightSlider.Get())
        sightSub = v->onValueChanged.Subscribe([&s](float x) { s.SetSightSensor(x); });
    if (auto* d = performDropdown.Get()) {
        performSub =
            d->onValueChanged.Subscribe([&s](int i) { s.SetPerformLv(static_cast<PerfomanceLevel>(i)); });
    }
    // The controls take the saved values; the handlers write the same values back.
    if (auto* v = volumeSlider.Get()) v->SetValue(s.Volume());
    if (auto* v = sightSlider.Get()) v->SetValue(s.SightSensor());
    if (auto* d = performDropdown.Get()) d->SetValue(static_cast<int>(s.PerformLv()));
    // Comes last because the size is worked out from the dropdown, which must hold the saved
    // quality by now.
    SetRanderTexture();
}

void OptionCanvas::OnDestroy() {
    // The handlers refer to the statics, so they are dropped here instead of staying on controls
    // that may outlive this component.
    volumeSub.Reset();
    sightSub.Reset();
    performSub.Reset();
}

void OptionCanvas::SetRanderTexture() {
    // The clamp keeps the divisor between 1 and 4: index 0 gives 1920 by 1080, index 1 gives 960
    // by 540, index 3 gives 480 by 270. A missing dropdown counts as index 0.
    const int q = performDropdown ? std::clamp(performDropdown->Value(), 0, 3) : 0;
    renderWidth = gameRenderTextureBestWidth / (q + 1);
    renderHeight = gameRenderTextureBestHeight / (q + 1);
    OnRenderSize.Invoke(renderWidth, renderHeight);
}

void OptionCanvas::SaveOptionData() {
    // The dropdown's handler writes only the quality level, so a changed quality reaches the
    // render size here.
    SetRanderTexture();
    GameManager::Statics(world()).SaveOptionInfoData();
}

void OptionCanvas::OnClickSaveBtn() {
    if (saveAction) saveAction();
}

void OptionCanvas::OnCllickLoadBtn() {
    if (loadAction) loadAction();
}

} // namespace moorwake::game
