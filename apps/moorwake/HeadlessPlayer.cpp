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
#include "game/services/SocialManager.h"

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
    cloudSubs.clear();
    if (scene == "Lobby") {
        if (!play.cloud.empty() && cloudState == Cloud::Idle) {
            if (auto* social = game::SocialManager::Instance(world)) {
                const std::string what = play.cloud;
                cloudSubs.push_back(
                    social->OnSignInAsked.Subscribe([this] { signInFrame = world.GetTime().frameCount; }));
                cloudSubs.push_back(social->OnSignUpFail.Subscribe(
                    [this] { CloudDone(false, "NOTICE_CONTENT_LOGIN_FAIL"); }));
                cloudSubs.push_back(social->OnSaveResult.Subscribe([this](bool ok) {
                    if (ok) {
                        using Outcome = game::SocialManager::SaveOutcome;
                        const auto outcome = game::SocialManager::Instance(world)->LastSaveOutcome();
                        world.Log().info("MATCH cloud kept {}",
                                         outcome == Outcome::KeptCloud ? "cloud" : "local");
                    }
                    CloudDone(ok, "NOTICE_CONTENT_SAVE_FAIL");
                }));
                cloudSubs.push_back(social->OnLoadResult.Subscribe(
                    [this](bool ok) { CloudDone(ok, "NOTICE_CONTENT_LOAD_FAIL"); }));
            }
        }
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
    // A player reads the room before typing: a second for the room's own lines and everyone's arrival.
    sayAfter = world.GetTime().unscaledTime + 1.0;
    if (game::GameHandler* gh = game::GameHandler::GetInstance(world)) {
        // The reward is paid and saved just before the reset is raised.
        matchSub = gh->OnGameReset.Subscribe([this] {
            ++matchesDone;
            world.Log().info("MATCH done {}", matchesDone);
            if (play.leaveAfterMatches > 0 && matchesDone >= play.leaveAfterMatches) world.Quit();
        });
    }
}

void HeadlessPlayer::CloudDone(bool ok, const std::string& failureKey) {
    if (cloudState != Cloud::Waiting) return;
    cloudState = Cloud::Done;
    world.Log().info("MATCH cloud {} {}{}", play.cloud, ok ? "ok" : "fail", ok ? "" : " " + failureKey);
    if (!ok) {
        failed = true;
        failure = failureKey;
    }
    // A load changes the profile one frame after its answer; the quit waits for it.
    if (!ok || LobbyButton() == nullptr) quitAfterFrames = 3;
}

bool HeadlessPlayer::CloudStep() {
    if (play.cloud.empty() || cloudState == Cloud::Done) return false;
    if (world.ActiveSceneName() != "Lobby" || world.IsLoadingScene()) return true;
    if (cloudState == Cloud::Idle) {
        // The answers are watched from the lobby's scene-loaded event on; no press before it.
        if (cloudSubs.empty()) return true;
        auto press = [&](const char* name) {
            engine::GameObject* obj = world.Find(name);
            auto* btn = obj != nullptr ? obj->GetComponent<engine::Button>() : nullptr;
            return btn != nullptr && btn->Press();
        };
        const char* button = play.cloud == "save" ? "CloudSaveBtn" : "CloudLoadBtn";
        const bool pressed = press("OptionBtn") && press(button);
        world.Log().info("MATCH press {} {}", button, pressed ? "ok" : "refused");
        if (!pressed) {
            cloudState = Cloud::Waiting;
            CloudDone(false, "the cloud button takes no presses");
            return false;
        }
        cloudState = Cloud::Waiting;
        return true;
    }
    // The sign-in popup asked: type the name and password and press its button, as a player would.
    if (signInFrame >= 0 && world.GetTime().frameCount > signInFrame) {
        signInFrame = -1;
        auto* name = world.Find("SignInNameInput");
        auto* password = world.Find("SignInPasswordInput");
        world.Log().info("MATCH sign-in {}",
                         name != nullptr && password != nullptr ? "typed" : "popup missing");
        if (name != nullptr && password != nullptr) {
            name->GetComponent<engine::InputField>()->SetText(play.accountName);
            password->GetComponent<engine::InputField>()->SetText(play.accountPassword);
            engine::GameObject* ok = world.Find("SignInOkBtn");
            const bool pressed = ok != nullptr && ok->GetComponent<engine::Button>()->Press();
            world.Log().info("MATCH press SignInOkBtn {}", pressed ? "ok" : "refused");
        }
    }
    return true;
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
    if (quitAfterFrames > 0 && --quitAfterFrames == 0) {
        world.Quit();
        return;
    }
    if (CloudStep()) return;
    if (failed) return;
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
    if (!said && !play.say.empty() && world.ActiveSceneName() == "Game" && !world.IsLoadingScene() &&
        world.GetTime().unscaledTime >= sayAfter)
        Say();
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
