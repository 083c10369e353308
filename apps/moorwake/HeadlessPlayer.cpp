// The headless player's presses, made between frames like a player's touches.
#include "HeadlessPlayer.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/character/CharCommandSource.h"
#include "game/match/GameHandler.h"
#include "game/net/LobbyNetworkManager.h"
#include "game/net/NetworkService.h"

#include <spdlog/logger.h>

#include <chrono>

namespace moorwake::apps {

HeadlessPlayer::HeadlessPlayer(engine::World& w, HeadlessPlay headlessPlay)
    : world(w), play(std::move(headlessPlay)) {
    subs.push_back(world.sceneLoaded.Subscribe([this](const std::string& scene) { OnSceneLoaded(scene); }));
    subs.push_back(world.renderPhase.Subscribe([this] { OnFrame(); }));
    if (play.autopilot) {
        world.EmplaceService<game::CharCommandSource>().next = [this](const game::CharHandler& me) {
            return autopilot.Next(me);
        };
    }
}

const char* HeadlessPlayer::LobbyButton() const {
    if (play.action == "random") return "RandomMatchBtn";
    if (play.action == "create") return "CreatePrivateRoomBtn";
    if (play.action == "join") return "JoinPrivateRoomBtn";
    if (play.action == "practice") return "PracticeMatchBtn";
    return nullptr;
}

void HeadlessPlayer::OnSceneLoaded(const std::string& scene) {
    matchSub.Reset();
    if (scene == "Lobby") {
        pressInLobby = LobbyButton() != nullptr;
        if (!pressInLobby) return;
        // Nobody is there to read the notice and press again: the run ends, and the exit code says so.
        if (auto* lobby = world.FindComponent<game::LobbyNetworkManager>()) {
            matchSub = lobby->OnFailed.Subscribe([this](const std::string& content) {
                world.Log().error("MATCH failed {}", content);
                failed = true;
                failure = content;
                world.Quit();
            });
        }
        return;
    }
    if (scene != "Game") return;
    if (game::GameHandler* gh = game::GameHandler::GetInstance(world)) {
        // The reward is paid and saved just before the reset is raised.
        matchSub = gh->OnGameReset.Subscribe([this] {
            ++matchesDone;
            world.Log().info("MATCH done {}", matchesDone);
            if (play.leaveAfterMatches > 0 && matchesDone >= play.leaveAfterMatches) world.Quit();
        });
    }
}

// Typed into the match chat's field and confirmed, as a player does.
void HeadlessPlayer::Say() {
    if (!game::Net(world).InRoom()) return;
    engine::GameObject* obj = world.Find("ChatIF");
    auto* field = obj != nullptr ? obj->GetComponent<engine::InputField>() : nullptr;
    if (field == nullptr) return;
    said = true;
    field->Focus();
    field->SetText(play.say);
    field->Submit();
    world.Log().info("MATCH said {}", play.say);
}

void HeadlessPlayer::OnFrame() {
    // Back from a match the link may still be closing; a press then would only close it.
    if (pressInLobby && world.ActiveSceneName() == "Lobby" && !world.IsLoadingScene() &&
        game::Net(world).Client().State() == netsvc::ClientState::Disconnected) {
        if (play.pressAtUnixMs > 0) {
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            if (now.count() < play.pressAtUnixMs) return;
            play.pressAtUnixMs = 0; // later presses, back from a match, go at once
        }
        pressInLobby = false;
        if (play.action == "join") {
            if (engine::GameObject* input = world.Find("RoomCodeInput"))
                input->GetComponent<engine::Text>()->text = play.roomCode;
        }
        engine::GameObject* obj = world.Find(LobbyButton());
        auto* btn = obj != nullptr ? obj->GetComponent<engine::Button>() : nullptr;
        world.Log().info("MATCH press {} {}", LobbyButton(),
                         btn != nullptr && btn->Press() ? "ok" : "refused");
        return;
    }
    if (!said && !play.say.empty() && world.ActiveSceneName() == "Game" && !world.IsLoadingScene()) Say();
    if (play.startWhenPlayers > 0 && world.ActiveSceneName() == "Game") {
        auto& net = game::Net(world);
        if (!net.InRoom() || net.Room().PlayerCount() < play.startWhenPlayers) return;
        engine::GameObject* obj = world.Find("StartGameBtn");
        auto* btn = obj != nullptr ? obj->GetComponent<engine::Button>() : nullptr;
        // One press, then give the start a moment to reach everyone before looking again.
        const double now = world.GetTime().unscaledTime;
        if (now < nextStartPressAt) return;
        if (btn != nullptr && btn->Interactable() && btn->Press()) {
            nextStartPressAt = now + 2.0;
            world.Log().info("MATCH press StartGameBtn ok");
        }
    }
}

} // namespace moorwake::apps
