// The lobby's connection to the room server: connect in the chosen region, then join a random listed room,
// create a private room or join one by its code; a joined room loads the match scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/boot/Enums.h"
#include "netsvc/protocol/ErrorCode.h"

#include <functional>
#include <string>
#include <vector>

namespace moorwake::game {

class LobbyUiMgr;
class ConnectBehaviorEnum;

class LobbyNetworkManager : public engine::Component {
  public:
    static constexpr const char* OBJECT_NAME = "LobbyNetMgr";
    static constexpr uint8_t maxPlayer = 6;
    // Fresh names drawn for one creation when the drawn name is taken; then the player gets a notice.
    static constexpr int MAX_ROOM_NAME_ATTEMPTS = 5;

    // Set in the scene.
    engine::Ref<engine::Text> roomCodeInput;
    engine::Ref<LobbyUiMgr> lobbyUiMgr;

    ConnectBehavior connectBehavior = ConnectBehavior::JoinRandomRoom;
    std::string appVersion;
    std::string lastRegion;      // the region of the last connection attempt
    std::string lastCreatedRoom; // the name of the last room this lobby asked to create
    // Draws the number of a fresh room name (0 to 9999); empty: the world's generator.
    std::function<int32_t()> drawRoomNumber;

    // A request ended in an error notice; carries the notice's content text.
    engine::Event<const std::string&> OnFailed;

    void ConnectServer(const ConnectBehaviorEnum& behavior);
    void ConnectServer(ConnectBehavior behavior);
    // A practice match: a private room of its own where fillers join at once (PracticeRequest.h).
    void ConnectPractice();
    void CancelBehavior();
    void DisconnectServer();
    void JoinRandomRoom();

    void Awake() override;
    void OnDestroy() override;

    // The room name of a fresh room: four digits with leading zeros.
    static std::string RoomName(int32_t number);

  private:
    void OnConnected();
    void OnDisconnected(netsvc::DisconnectCause cause);
    void OnJoinRandomFailed(int32_t code, const std::string& message);
    void OnJoinRoomFailed(int32_t code, const std::string& message);
    void OnCreateRoomFailed(int32_t code, const std::string& message);
    bool JoinOrCreateRandomRoom();
    int32_t DrawRoomNumber();
    void CreatePrivateRoom();
    void CreateRoom(bool listed);
    void Notice(const std::string& contentKey);
    void NoticeText(const std::string& content);
    void ShowProgress(bool show);

    // A button's request is under way (from the press until a room is joined, a notice or a cancel).
    bool requestPending = false;
    bool practiceAsked = false;  // the request under way is a practice match
    bool creatingListed = false; // the room being created is listed (random) rather than private
    int createAttempts = 0;      // names tried for the room being created
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game
