// The notice popup's texts, and the waiting panel's spinner and dots.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace moorwake::game {

class NoticePanel : public engine::Component {
  public:
    engine::Ref<engine::Text> titleTxt;
    engine::Ref<engine::Text> contentTxt;

    // Activates the panel's object and sets the texts; the panel's own button closes it.
    void Show(const std::string& contentStr);
    void Show(const std::string& titleStr, const std::string& contentStr);
};

class ProgressPanel : public engine::Component {
  public:
    engine::Ref<engine::Text> commaTxt; // may be absent: then there are no dots
    float delay = 0.1f;                 // real seconds between spinner steps
    engine::Ref<engine::RectTransform> imgRt;

    // Every enable restarts both routines from their first step.
    void OnEnable() override;
    // The dots' count after each step, for tests: 1, 2, 1, 0, 1, 2 ...
    int Dots() const { return dots; }

  private:
    engine::Routine Spin();
    engine::Routine Comma();
    int dots = 0;
};

} // namespace moorwake::game
