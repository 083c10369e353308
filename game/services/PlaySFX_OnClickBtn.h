// Gives the button on its object the interface click sound.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace moorwake::game {

class PlaySFX_OnClickBtn : public engine::Component {
  public:
    // Joins the button's click event; a button added after this component is joined at Start.
    void Awake() override;
    void Start() override;

  private:
    void Attach();

    engine::Subscription click;
};

} // namespace moorwake::game
