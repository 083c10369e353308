// The lobby's profile labels: name, level and corn, filled from the global state's change events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace moorwake::game {

class LobbyProfileView : public engine::Component {
  public:
    engine::Ref<engine::Text> nicknameText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> cornText;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Level from the level table: the last row whose required experience is reached.
    static int32_t LevelFor(class DataPool& data, int32_t exp);

  private:
    engine::Subscription nickSub, expSub, cornSub;
};

} // namespace moorwake::game
