// Lobby matchmaking: connection, the three behaviours, the service's error codes and the scene change.
#include "game/net/LobbyNetworkManager.h"

#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/net/NetworkService.h"
#include "game/ui/lobby/LobbyUiMgr.h"
#include "netsvc/protocol/ErrorCode.h"

#include <cstdio>

namespace moorwake::game {

namespace {
constexpr int32_t NO_MATCH_FOUND = 32760;
constexpr int32_t GAME_FULL = 32765;
constexpr int32_t GAME_ID_ALREADY_EXISTS = 32766;
constexpr int32_t MAX_CCU_REACHED = 32757;
constexpr int32_t SERVER_FULL = 32762;
constexpr int32_t GAME_DOES_NOT_EXIST = 32758;
} // namespace

std::string LobbyNetworkManager::RoomName(int32_t number) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", number % 10000);
    return buf;
}

void LobbyNetworkManager::Awake() {
    auto& net = Net(world());
    appVersion = net.AppVersion();
    if (net.InRoom()) {
        net.Client().LeaveRoom(true);
        net.Client().Disconnect();
    }
    subs.push_back(net.OnConnectedToMaster.Subscribe([this] { OnConnected(); }));
    subs.push_back(net.OnJoinRandomFailed.Subscribe(
        [this](int32_t c, const std::string& m) { OnJoinRandomFailed(c, m); }));
    subs.push_back(
        net.OnJoinRoomFailed.Subscribe([this](int32_t c, const std::string& m) { OnJoinRoomFailed(c, m); }));
    subs.push_back(
        net.OnCreateRoomFailed.Subscribe([this](int32_t, const std::string& m) { OnCreateRoomFailed(m); }));
    subs.push_back(
        net.OnJoinedRoom.Subscribe([this] { Net(world()).LoadScene(GameManagerStatics::SCENE_NAME_GAME); }));
    subs.push_back(net.OnDisconnected.Subscribe([this](netsvc::DisconnectCause) { ShowProgress(false); }));
}

void LobbyNetworkManager::OnDestroy() {
    subs.clear();
}

void LobbyNetworkManager::ShowProgress(bool show) {
    if (LobbyUiMgr* ui = lobbyUiMgr.Get()) ui->ShowProgress(show);
}

void LobbyNetworkManager::NoticeText(const std::string& content) {
    if (LobbyUiMgr* ui = lobbyUiMgr.Get()) {
        ui->ShowNotice(Services(world()).Data().GetClientAliasData("NOTICE_TITLE_ERROR"), content);
    }
}

void LobbyNetworkManager::Notice(const std::string& contentKey) {
    NoticeText(Services(world()).Data().GetClientAliasData(contentKey));
}

void LobbyNetworkManager::ConnectServer(const ConnectBehaviorEnum& behavior) {
    ConnectServer(ConnectBehaviorFromInt(behavior.connectBehavior, "connectBehavior"));
}

void LobbyNetworkManager::ConnectServer(ConnectBehavior behavior) {
    const AppConfig& cfg = Services(world()).Config();
    if (cfg.internetReachable && !cfg.internetReachable()) {
        Notice("NOTICE_CONTENT_INTERNET_DISCONNECTED");
        return;
    }
    ShowProgress(true);
    auto& net = Net(world());
    if (net.Client().State() != netsvc::ClientState::Disconnected) {
        net.Client().Disconnect();
        return;
    }
    connectBehavior = behavior;
    lastRegion = ServerCodeToRegion(Services(world()).Statics().ServerCode());
    const std::string& userId = net.Client().UserId();
    net.Client().ConnectUsingSettings(appVersion, lastRegion, net.Client().Nickname(), userId);
}

void LobbyNetworkManager::OnConnected() {
    auto& net = Net(world());
    std::string nick = Services(world()).Statics().Nickname();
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
    ShowProgress(net.Client().JoinRandomRoom());
}

void LobbyNetworkManager::CreateRandomRoom() {
    ShowProgress(true);
    netsvc::RoomOptions options{maxPlayer, true, true, true};
    lastCreatedRoom = RoomName(world().Rand().Range(0, 10000));
    Net(world()).Client().CreateRoom(lastCreatedRoom, options);
}

void LobbyNetworkManager::CreatePrivateRoom() {
    netsvc::RoomOptions options{maxPlayer, false, true, true};
    lastCreatedRoom = RoomName(world().Rand().Range(0, 10000));
    Net(world()).Client().CreateRoom(lastCreatedRoom, options);
}

void LobbyNetworkManager::OnJoinRandomFailed(int32_t code, const std::string& message) {
    switch (code) {
    case NO_MATCH_FOUND:
    case GAME_FULL:
    case GAME_ID_ALREADY_EXISTS:
        CreateRandomRoom();
        return;
    case MAX_CCU_REACHED:
    case SERVER_FULL:
        Notice("NOTICE_CONTENT_SERVER_IS_FULL");
        break;
    case GAME_DOES_NOT_EXIST:
        Notice("NOTICE_CONTENT_ROOM_NOT_EXIST");
        break;
    default:
        NoticeText(message);
        break;
    }
    ShowProgress(false);
}

void LobbyNetworkManager::OnJoinRoomFailed(int32_t code, const std::string& message) {
    ShowProgress(false);
    if (code == MAX_CCU_REACHED || code == SERVER_FULL) {
        Notice("NOTICE_CONTENT_SERVER_IS_FULL");
    } else if (code == GAME_FULL) {
        Notice("NOTICE_CONTENT_ROOM_IS_FULL");
    } else {
        NoticeText(message);
    }
    DisconnectServer();
}

void LobbyNetworkManager::OnCreateRoomFailed(const std::string& message) {
    ShowProgress(false);
    NoticeText(message);
}

void LobbyNetworkManager::CancelBehavior() {
    auto& net = Net(world());
    if (net.InRoom()) net.Client().LeaveRoom();
    if (net.Client().State() != netsvc::ClientState::Disconnected) net.Client().Disconnect();
    ShowProgress(false);
}

void LobbyNetworkManager::DisconnectServer() {
    Net(world()).Client().Disconnect();
}

} // namespace moorwake::game
