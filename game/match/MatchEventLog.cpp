// The match's event lines.
#include "game/match/MatchEventLog.h"

#include "engine/core/World.h"
#include "game/character/CharHandler.h"
#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/net/NetworkService.h"

#include "game/boot/GameServices.h"

#include <fmt/format.h>
#include <spdlog/logger.h>

namespace moorwake::game {

void MatchEventLog::Write(const std::string& line) {
    lines.push_back(line);
    world().Log().info("MATCH {}", line);
}

void MatchEventLog::Start() {
    Write("room " + Net(world()).Room().name + " actor " + std::to_string(Net(world()).LocalActor()));
}

void MatchEventLog::Update() {
    // "pose SERVER_MS ACTOR X Y Z" for every character this peer shows, at the first frame of each second of
    // the server's clock in a running match, so that the peers' views of one moment can be compared.
    if (!Services(world()).Config().logPoses) return;
    const GameHandler* gh = GameHandler::GetInstance(world());
    if (gh == nullptr) return;
    const MatchState& s = gh->State();
    if (s.announcedPhase != GameState::InGame || s.matchEnded || !s.clocks.matchStartMs) return;
    const int64_t serverMs = Net(world()).Client().ServerTimestampMs();
    if (serverMs / 1000 == lastPoseSecond) return;
    lastPoseSecond = serverMs / 1000;
    for (const auto& [seat, ref] : gh->Characters()) {
        const CharHandler* c = ref.Get();
        if (c == nullptr) continue;
        const engine::Vec3 p = c->Position();
        Write(fmt::format("pose {} {} {:.2f} {:.2f} {:.2f}", serverMs, seat, p.x, p.y, p.z));
    }
}

void MatchEventLog::Awake() {
    // Subscribed at creation, before the scene-loaded admission and before the match manager's own
    // handlers, so the first master's admission is logged and a death comes before the end it causes.
    GameNetworkMgr* mgr = GameNetworkMgr::GetInstance(world());
    GameHandler* gh = GameHandler::GetInstance(world());
    if (mgr == nullptr || gh == nullptr) return;
    subs.push_back(
        mgr->OnChangeGameState.Subscribe([this](GameState s) { Write("state " + std::string(ToName(s))); }));
    subs.push_back(mgr->OnStartersKept.Subscribe(
        [this, gh] { Write("starters " + std::to_string(gh->State().starterList.size())); }));
    subs.push_back(mgr->OnDinoChosen.Subscribe([this, gh](int32_t actor) {
        Write("dino " + std::to_string(actor));
        Write("fillers " + std::to_string(gh->State().fillerList.size()));
    }));
    subs.push_back(mgr->OnChatLine.Subscribe([this](int32_t actor, const std::string& text) {
        Write("chat " + std::to_string(actor) + " " + text);
    }));
    subs.push_back(gh->OnDeathPlayer.Subscribe([this](CharHandler& c, DeathType t) {
        Write("death " + std::to_string(c.seatId) + " " + std::string(ToName(t)));
    }));
    subs.push_back(gh->OnEmote.Subscribe([this](CharHandler& c, EmoteType t) {
        Write("emote " + std::to_string(c.seatId) + " " + std::string(ToName(t)));
    }));
    subs.push_back(gh->OnGameEndWithResult.Subscribe([this](const RewardInfo& r) {
        Write("reward win " + std::to_string(r.isWin ? 1 : 0) + " exp " + std::to_string(r.rewardExp) +
              " corn " + std::to_string(r.rewardCorn));
    }));
    subs.push_back(gh->OnGameEnd.Subscribe(
        [this, gh] { Write("end " + std::string(ToName(gh->State().lastEndReason))); }));
    subs.push_back(gh->OnGameReset.Subscribe([this] { Write("reset"); }));
}

} // namespace moorwake::game
