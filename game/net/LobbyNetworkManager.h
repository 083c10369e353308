// The lobby's connection to the room server: connect in the chosen region, then join a random listed room,
// create a private room or join one by its code; a joined room loads the match scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/boot/Enums.h"

#include <string>
#include <vector>

namespace moorwake::game {

class LobbyUiMgr;
class ConnectBehaviorEnum;

class LobbyNetworkManager : public engine::Component {
  public:
    static constexpr const char* OBJECT_NAME = "LobbyNetMgr";
    static constexpr uint8_t maxPlayer = 6;

    // Set in the scene.
    engine::Ref<engine::Text> roomCodeInput;
    engine::Ref<LobbyUiMgr> lobbyUiMgr;

    ConnectBehavior connectBehavior = ConnectBehavior::JoinRandomRoom;
    std::string appVersion;
    std::string lastRegion;      // the region of the last connection attempt
    std::string lastCreatedRoom; // the name of the last room this lobby asked to create

    void ConnectServer(const ConnectBehaviorEnum& behavior);
    void ConnectServer(ConnectBehavior behavior);
    void CancelBehavior();
    void DisconnectServer();
    void JoinRandomRoom();

    void Awake() override;
    void OnDestroy() override;

    // The room name of a fresh room: four digits with leading zeros.
    static std::string RoomName(int32_t number);

  private:
    void OnConnected();
    void OnJoinRandomFailed(int32_t code, const std::string& message);
    void OnJoinRoomFailed(int32_t code, const std::string& message);
    void OnCreateRoomFailed(const std::string& message);
    void CreateRandomRoom();
    void CreatePrivateRoom();
    void Notice(const std::string& contentKey);
    void NoticeText(const std::string& content);
    void ShowProgress(bool show);
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game
