// Lobby matchmaking: connection, the three behaviours, the service's error codes and the scene change.
#include "game/net/LobbyNetworkManager.h"

#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/match/PracticeRequest.h"
#include "game/net/NetworkService.h"
#include "game/ui/lobby/LobbyUiMgr.h"
#include "game/ui/text/DataText.h"
#include "netsvc/protocol/ErrorCode.h"

#include <spdlog/logger.h>

#include <cstdio>

#include <utility>

namespace moorwake::game {

namespace code = netsvc::error_code;

// Takes the player from the lobby into a room. ConnectServer stores the wanted behaviour and opens
// the connection, OnConnected acts on it, and the service's callbacks then load the game scene or
// show a notice. A random join that finds no usable room goes on to create a listed one.
// requestPending is set when a connection starts and cleared by success, a notice or a cancel; it
// decides whether a disconnect is reported to the player.
std::string LobbyNetworkManager::RoomName(int32_t number) {
    char buf[8];
    // The remainder keeps names to four digits: 42 gives 0042 and 12345 gives 2345.
    std::snprintf(buf, sizeof buf, "%04d", number % 10000);
    return buf;
}

void LobbyNetworkManager::Awake() {
    auto& net = Net(world());
    appVersion = net.AppVersion();
    // A client still in a room is taken out and disconnected, because ConnectServer opens a
    // connection only from the disconnected state.
    if (net.InRoom()) {
        net.Client().LeaveRoom(true);
        net.Client().Disconnect();
    }
    subs.push_back(net.OnConnectedToMaster.Subscribe([this] { OnConnected(); }));
    subs.push_back(net.OnJoinRandomFailed.Subscribe(
        [this](int32_t c, const std::string& m) { OnJoinRandomFailed(c, m); }));
    subs.push_back(
        net.OnJoinRoomFailed.Subscribe([this](int32_t c, const std::string& m) { OnJoinRoomFailed(c, m); }));
    subs.push_back(net.OnCreateRoomFailed.Subscribe(
        [this](int32_t c, const std::string& m) { OnCreateRoomFailed(c, m); }));
    subs.push_back(net.OnJoinedRoom.Subscribe([this] {
        // The request is fulfilled, so a disconnect from here on is not reported as a lobby
        // failure.
        requestPending = false;
        Net(world()).LoadScene(GameManagerStatics::SCENE_NAME_GAME);
    }));
    subs.push_back(net.OnDisconnected.Subscribe([this](netsvc::DisconnectCause c) { OnDisconnected(c); }));
}

void LobbyNetworkManager::OnDestroy() {
    // The handlers capture this, so they must be gone before the manager is.
    subs.clear();
}

void LobbyNetworkManager::ShowProgress(bool show) {
    if (LobbyUiMgr* ui = lobbyUiMgr.Get()) ui->ShowProgress(show);
}

void LobbyNetworkManager::NoticeText(const std::string& content) {
    const std::string title = Services(world()).Data().GetClientAliasData("NOTICE_TITLE_ERROR");
    // Headless runs have no popup: the log line is the notice.
    world().Log().warn("lobby notice: {}: {}", title, content);
    // Cleared here so that the disconnect following a failure does not raise a second notice.
    requestPending = false;
    if (LobbyUiMgr* ui = lobbyUiMgr.Get()) ui->ShowNotice(title, content);
    OnFailed.Invoke(content);
}

void LobbyNetworkManager::Notice(const std::string& contentKey) {
    // Takes the key of a text in the client data, whereas NoticeText takes the finished text, such
    // as a message from the service.
    NoticeText(Services(world()).Data().GetClientAliasData(contentKey));
}

void LobbyNetworkManager::ConnectServer(const ConnectBehaviorEnum& behavior) {
    ConnectServer(ConnectBehaviorFromInt(behavior.connectBehavior, "connectBehavior"));
}

void LobbyNetworkManager::ConnectPractice() {
    practiceAsked = true;
    ConnectServer(ConnectBehavior::CreatePrivateRoom);
}

void LobbyNetworkManager::ConnectServer(ConnectBehavior behavior) {
    const bool practice = std::exchange(practiceAsked, false);
    const AppConfig& cfg = Services(world()).Config();
    if (cfg.internetReachable && !cfg.internetReachable()) {
        Notice("NOTICE_CONTENT_INTERNET_DISCONNECTED");
        return;
    }
    ShowProgress(true);
    auto& net = Net(world());
    if (net.Client().State() != netsvc::ClientState::Disconnected) {
        requestPending = false; // the player presses again once the old link has closed
        net.Client().Disconnect();
        return;
    }
    connectBehavior = behavior;
    requestPending = true;
    world().Service<PracticeRequest>().requested = practice;
    lastRegion = ServerCodeToRegion(Services(world()).Statics().ServerCode());
    const std::string& userId = net.Client().UserId();
    net.Client().ConnectUsingSettings(appVersion, lastRegion, net.Client().Nickname(), userId);
}

void LobbyNetworkManager::OnConnected() {
    auto& net = Net(world());
    std::string nick = Services(world()).Statics().Nickname();
    // A player without a nickname gets one such as Player42; two peers may draw the same.
    if (nick.empty()) nick = "Player" + std::to_string(world().Rand().Range(0, 10000));
    net.Client().SetNickname(nick);
    switch (connectBehavior) {
    case ConnectBehavior::JoinRandomRoom:
        JoinRandomRoom();
        break;
    case ConnectBehavior::CreatePrivateRoom:
        CreatePrivateRoom();
        break;
    case ConnectBehavior::JoinPrivateRoom: {
        // A missing input field counts as an empty code. Within this case the local name hides the
        // error-code alias.
        const std::string code = roomCodeInput ? roomCodeInput->text : std::string();
        if (code.empty()) {
            Notice("NOTICE_CONTENT_ROOM_NAME_EMPTY");
            ShowProgress(false);
        } else {
            net.Client().JoinRoom(code);
        }
        break;
    }
    }
}

void LobbyNetworkManager::JoinRandomRoom() {
    auto& net = Net(world());
    if (net.InRoom()) return;
    createAttempts = 0;
    ShowProgress(JoinOrCreateRandomRoom());
}

bool LobbyNetworkManager::JoinOrCreateRandomRoom() {
    // One request: the server puts the player in the fullest listed room with a place, or makes this one.
    ++createAttempts;
    lastCreatedRoom = RoomName(DrawRoomNumber());
    return Net(world()).Client().JoinOrCreateRandomRoom(lastCreatedRoom, {maxPlayer, true, true, true});
}

int32_t LobbyNetworkManager::DrawRoomNumber() {
    return drawRoomNumber ? drawRoomNumber() : world().Rand().Range(0, 10000);
}

void LobbyNetworkManager::CreatePrivateRoom() {
    createAttempts = 0;
    CreateRoom(false);
}

void LobbyNetworkManager::CreateRoom(bool listed) {
    creatingListed = listed;
    ++createAttempts;
    lastCreatedRoom = RoomName(DrawRoomNumber());
    netsvc::RoomOptions options{maxPlayer, listed, true, true};
    Net(world()).Client().CreateRoom(lastCreatedRoom, options);
}

void LobbyNetworkManager::OnJoinRandomFailed(int32_t errorCode, const std::string& message) {
    switch (errorCode) {
    case code::NO_RANDOM_ROOM_FOUND:
    case code::ROOM_FULL:
    case code::ROOM_CLOSED:
    case code::ROOM_NAME_EXISTS:
        // No room had a place and the drawn name was taken, or the room offered filled on the way: ask
        // again with a fresh name, a bounded number of times.
        if (createAttempts < MAX_ROOM_NAME_ATTEMPTS) {
            ShowProgress(true);
            if (JoinOrCreateRandomRoom()) return;
        }
        NoticeText(message);
        break;
    case code::MAX_CONCURRENT_USERS:
    case code::SERVER_FULL:
        Notice("NOTICE_CONTENT_SERVER_IS_FULL");
        break;
    case code::ROOM_DOES_NOT_EXIST:
        Notice("NOTICE_CONTENT_ROOM_NOT_EXIST");
        break;
    default:
        NoticeText(message);
        break;
    }
    ShowProgress(false);
}

void LobbyNetworkManager::OnJoinRoomFailed(int32_t errorCode, const std::string& message) {
    ShowProgress(false);
    switch (errorCode) {
    case code::MAX_CONCURRENT_USERS:
    case code::SERVER_FULL:
        Notice("NOTICE_CONTENT_SERVER_IS_FULL");
        break;
    case code::ROOM_FULL:
        Notice("NOTICE_CONTENT_ROOM_IS_FULL");
        break;
    case code::ROOM_DOES_NOT_EXIST:
        Notice("NOTICE_CONTENT_ROOM_NOT_EXIST");
        break;
    case code::ROOM_CLOSED: // a listed room whose match has begun
        Notice("NOTICE_CONTENT_ROOM_CLOSED");
        break;
    default:
        NoticeText(message);
        break;
    }
    // The notice above has already cleared requestPending, so this disconnect stays silent, and
    // the next press finds the client closed or closing.
    DisconnectServer();
}

void LobbyNetworkManager::OnCreateRoomFailed(int32_t errorCode, const std::string& message) {
    // Peers whose generators stand in the same state draw the same names: a taken name is drawn again.
    if (errorCode == code::ROOM_NAME_EXISTS && createAttempts < MAX_ROOM_NAME_ATTEMPTS) {
        world().Log().info("lobby: room name {} is taken; drawing another", lastCreatedRoom);
        CreateRoom(creatingListed);
        return;
    }
    ShowProgress(false);
    NoticeText(message);
}

void LobbyNetworkManager::OnDisconnected(netsvc::DisconnectCause cause) {
    ShowProgress(false);
    // The lobby's own disconnects (a second press, a failed private join, a cancel) need no notice.
    if (!requestPending || cause == netsvc::DisconnectCause::ClientRequest) return;
    world().Log().warn("lobby: the room server connection ended ({})", netsvc::DisconnectCauseName(cause));
    if (cause == netsvc::DisconnectCause::MaxConcurrentUsers) {
        Notice("NOTICE_CONTENT_SERVER_IS_FULL");
    } else if (cause == netsvc::DisconnectCause::ConnectFailed || cause == netsvc::DisconnectCause::Timeout) {
        // The network may be fine (a LAN, a server on this machine): name the server that did not answer.
        const AppConfig& cfg = Services(world()).Config();
        NoticeText(DataText::GetTextValue(Services(world()).Data(), "NOTICE_CONTENT_ROOM_SERVER_NO_ANSWER",
                                          {cfg.roomServerHost + ":" + std::to_string(cfg.roomServerPort)}));
    } else {
        Notice("NOTICE_CONTENT_INTERNET_DISCONNECTED");
    }
}

void LobbyNetworkManager::CancelBehavior() {
    // Cleared before the client is touched, so the disconnect caused here is taken as the lobby's
    // own.
    requestPending = false;
    auto& net = Net(world());
    if (net.InRoom()) net.Client().LeaveRoom();
    if (net.Client().State() != netsvc::ClientState::Disconnected) net.Client().Disconnect();
    ShowProgress(false);
}

void LobbyNetworkManager::DisconnectServer() {
    Net(world()).Client().Disconnect();
}

} // namespace moorwake::game
