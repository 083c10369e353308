// The options popup: volume, sight sensitivity and graphics quality written to the options as they move,
// the render size that follows the quality, and the cloud buttons.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"

#include <functional>

namespace moorwake::game {

class OptionCanvas : public engine::Component {
  public:
    static constexpr int gameRenderTextureBestWidth = 1920;
    static constexpr int gameRenderTextureBestHeight = 1080;

    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::Slider> sightSlider;
    engine::Ref<engine::Dropdown> performDropdown;
    engine::Ref<engine::Button> cloudSaveBtn;
    engine::Ref<engine::Button> cloudLoadBtn;
    // The cloud save and load actions; empty while the game has no account service to use.
    std::function<void()> saveAction;
    std::function<void()> loadAction;

    void Start() override;
    void OnDestroy() override;
    // The game renders at the best size divided by the quality index plus one.
    void SetRanderTexture();
    void SaveOptionData();
    void OnClickSaveBtn();
    void OnCllickLoadBtn();

    int RenderWidth() const { return renderWidth; }
    int RenderHeight() const { return renderHeight; }
    // Raised with the new render size; the renderer's render target follows it.
    engine::Event<int, int> OnRenderSize;

  private:
    engine::Subscription volumeSub, sightSub, performSub;
    int renderWidth = gameRenderTextureBestWidth;
    int renderHeight = gameRenderTextureBestHeight;
};

} // namespace moorwake::game
