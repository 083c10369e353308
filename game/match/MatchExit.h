// Leaving the match scene: the exit button and the result panel's buttons, each through an ad, and the
// listed room's return to the lobby after the end's ad.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace moorwake::game {

class GameHandler;
class NetworkService;

class MatchExit : public engine::Component {
  public:
    struct Scene {
        engine::Ref<GameHandler> gameHandler;
        NetworkService* net = nullptr;
    };
    void Setup(Scene scene);

    void OnClickExitRoomBtn();
    void OnClickResultCloseBtn();
    void OnClickResultRewardBtn();
    void OnClickResultRestartBtn();

    void Awake() override;
    void OnDestroy() override;

  private:
    bool IsPublicRoom() const;
    bool IsPractice() const;
    void Disconnect();

    engine::Ref<GameHandler> gameHandler;
    NetworkService* net = nullptr;
    bool clickedExitBtn = false;
    bool clickResultCloseBtn = false;
    bool queuedRestart = false; // the lobby's random-match request is queued once per scene
    bool clickResultRewardBtn = false;
    engine::Subscription resetSub;
    engine::Subscription showFailSub;
    engine::Subscription exitSub;
    engine::Subscription rewardSub;
    engine::Subscription resultSub;
};

} // namespace moorwake::game
