// How matches end when six autopilots play them: runs whole matches on the island in one process on a
// manual clock, one after another with their own seeds, and prints each match's end reason, the T-Rex's
// kills and the deaths, then the count of each end reason. Several runs with other first seeds go in
// parallel: `match_balance FIRST_SEED MATCHES [GAME_SECONDS]`. `match_balance poses SEED` plays one match on
// a slow lossy link with every peer's pose lines on, and prints how far apart the peers see each character at
// the same second of the server's clock.
#include "SimHarness.h"

#include "game/character/Autopilot.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharHandler.h"
#include "game/match/MatchEventLog.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace moorwake;

constexpr int PEERS = 6;

struct Result {
    std::string end = "none";
    int kills = -1;
    int deaths = 0;
    double seconds = 0.0; // of the match clock, from the choice to the end
    float dinoLowestHp = 100.0f;
};

// (second of the server's clock, actor) -> each peer's view of where that character stood.
void ComparePoses(const std::vector<sim::SimPeer*>& peers) {
    std::map<std::pair<int64_t, int32_t>, std::vector<engine::Vec3>> seen;
    for (sim::SimPeer* p : peers) {
        const auto* log = p->World().FindComponent<game::MatchEventLog>();
        if (log == nullptr) continue;
        for (const std::string& line : log->lines) {
            if (line.rfind("pose ", 0) != 0) continue;
            std::istringstream in(line.substr(5));
            int64_t at = 0;
            int32_t actor = 0;
            engine::Vec3 pos{0.0f};
            in >> at >> actor >> pos.x >> pos.y >> pos.z;
            seen[{at / 1000, actor}].push_back(pos);
        }
    }
    // The first second of the match is left out: the choice moves everyone to a starting point, and a peer
    // that has not had the choice yet still shows where they were.
    int64_t firstSecond = std::numeric_limits<int64_t>::max();
    for (const auto& [key, views] : seen)
        firstSecond = std::min(firstSecond, key.first);
    std::erase_if(seen, [&](const auto& e) { return e.first.first <= firstSecond + 1; });
    std::vector<float> spreads;
    float worst = 0.0f;
    std::pair<int64_t, int32_t> worstAt{};
    for (const auto& [key, views] : seen) {
        if (views.size() < 2) continue;
        float spread = 0.0f;
        for (size_t i = 0; i < views.size(); ++i)
            for (size_t j = i + 1; j < views.size(); ++j)
                spread = std::max(spread, glm::length(views[i] - views[j]));
        spreads.push_back(spread);
        if (spread > worst) {
            worst = spread;
            worstAt = key;
        }
    }
    std::sort(spreads.begin(), spreads.end());
    const auto at = [&](double q) {
        return spreads.empty() ? 0.0f : spreads[static_cast<size_t>(q * (spreads.size() - 1))];
    };
    std::printf("poses after the first two seconds: %zu (second, character) pairs seen by 2+ peers; spread "
                "median %.2f m, 99th %.2f m, "
                "largest %.2f m (second %lld, actor %d)\n",
                spreads.size(), at(0.5), at(0.99), worst, static_cast<long long>(worstAt.first),
                worstAt.second);
}

Result PlayOne(uint32_t seed, int gameSeconds, bool lossyWithPoses = false) {
    sim::SimOptions o;
    if (lossyWithPoses) o.conditions = {.delayMs = 40, .jitterMs = 40, .lossRate = 0.02, .seed = 5};
    o.gameWaitingTime = 8; // all six are in before the countdown ends
    o.gameTime = gameSeconds;
    o.seed = seed;
    sim::SimHarness h(o);
    std::vector<sim::SimPeer*> peers;
    Result r;
    std::vector<engine::Subscription> subs;
    for (int i = 0; i < PEERS; ++i) {
        sim::SimPeer& p = h.AddPeer([&](game::AppConfig& c) { c.logPoses = lossyWithPoses; });
        p.Press("RandomMatchBtn");
        h.RunUntil([&] { return p.InMatchScene() && p.State() != game::GameState::None; }, 10.0);
        auto pilot = std::make_shared<game::Autopilot>();
        p.World().EmplaceService<game::CharCommandSource>().next = [pilot](const game::CharHandler& me) {
            return pilot->Next(me);
        };
        peers.push_back(&p);
    }
    if (game::GameHandler* gh = peers[0]->Rules())
        subs.push_back(
            gh->OnDeathPlayer.Subscribe([&r](game::CharHandler&, game::DeathType) { ++r.deaths; }));
    const auto all = [&](auto pred) { return std::all_of(peers.begin(), peers.end(), pred); };
    if (!h.RunUntil(
            [&] { return all([](sim::SimPeer* p) { return p->State() == game::GameState::InGame; }); }, 40.0))
        return r;
    const double from = h.Now();
    h.RunUntil(
        [&] {
            if (const game::CharHandler* rex = peers[0]->Rules()->DinoChar())
                r.dinoLowestHp = std::min(r.dinoLowestHp, rex->Hp());
            return all([](sim::SimPeer* p) { return !p->record.ends.empty(); });
        },
        gameSeconds + 10.0);
    r.seconds = h.Now() - from;
    const sim::SimPeer& first = *peers[0];
    if (!first.record.ends.empty()) r.end = std::string(ToName(first.record.ends[0]));
    if (first.record.dino) {
        auto& dic = peers[0]->Rules()->Characters();
        if (auto it = dic.find(*first.record.dino); it != dic.end() && it->second.Get() != nullptr)
            r.kills = it->second.Get()->KillCnt();
    }
    if (lossyWithPoses) ComparePoses(peers);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "poses") {
        const Result r = PlayOne(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)), 190, true);
        std::printf("match end %s kills %d deaths %d\n", r.end.c_str(), r.kills, r.deaths);
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FIRST_SEED MATCHES [GAME_SECONDS]\n", argv[0]);
        return 2;
    }
    const auto firstSeed = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const int matches = std::atoi(argv[2]);
    const int gameSeconds = argc > 3 ? std::atoi(argv[3]) : 190;
    std::map<std::string, int> ends;
    for (int i = 0; i < matches; ++i) {
        const uint32_t seed = firstSeed + static_cast<uint32_t>(i) * 7919u;
        const Result r = PlayOne(seed, gameSeconds);
        ++ends[r.end];
        std::printf("match seed %u end %s kills %d deaths %d after %.1f s, T-Rex HP at its lowest %.0f\n",
                    seed, r.end.c_str(), r.kills, r.deaths, r.seconds, r.dinoLowestHp);
        std::fflush(stdout);
    }
    for (const auto& [end, n] : ends)
        std::printf("ends %s %d\n", end.c_str(), n);
    return 0;
}
