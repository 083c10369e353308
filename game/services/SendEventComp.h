// Sends one fixed analytics event, named after the version text, "_" and eventName: when its object is
// created, or on the first press of the button on the same object. At most once in the component's life.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/boot/Enums.h"

#include <string>

namespace moorwake::game {

class SendEventComp : public engine::Component {
  public:
    std::string eventName;
    SendEventType eventType = SendEventType::Create;
    bool isSend = false;

    void Awake() override;
    void OnDestroy() override { clickSub.Reset(); }

  private:
    void Send();
    engine::Subscription clickSub;
};

} // namespace moorwake::game
