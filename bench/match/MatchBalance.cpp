// How matches end when six autopilots play them: runs whole matches on the island in one process on a
// manual clock, one after another with their own seeds, and prints each match's end reason, the T-Rex's
// kills and the deaths, then the count of each end reason. Several runs with other first seeds go in
// parallel: `match_balance FIRST_SEED MATCHES [GAME_SECONDS]`.
#include "SimHarness.h"

#include "game/character/Autopilot.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace moorwake;

constexpr int PEERS = 6;

struct Result {
    std::string end = "none";
    int kills = -1;
    int deaths = 0;
    double seconds = 0.0; // of the match clock, from the choice to the end
};

Result PlayOne(uint32_t seed, int gameSeconds) {
    sim::SimOptions o;
    o.gameWaitingTime = 8; // all six are in before the countdown ends
    o.gameTime = gameSeconds;
    o.seed = seed;
    sim::SimHarness h(o);
    std::vector<sim::SimPeer*> peers;
    Result r;
    std::vector<engine::Subscription> subs;
    for (int i = 0; i < PEERS; ++i) {
        sim::SimPeer& p = h.AddPeer();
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
    h.RunUntil([&] { return all([](sim::SimPeer* p) { return !p->record.ends.empty(); }); },
               gameSeconds + 10.0);
    r.seconds = h.Now() - from;
    const sim::SimPeer& first = *peers[0];
    if (!first.record.ends.empty()) r.end = std::string(ToName(first.record.ends[0]));
    if (first.record.dino) {
        auto& dic = peers[0]->Rules()->Characters();
        if (auto it = dic.find(*first.record.dino); it != dic.end() && it->second.Get() != nullptr)
            r.kills = it->second.Get()->KillCnt();
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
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
        std::printf("match seed %u end %s kills %d deaths %d after %.1f s\n", seed, r.end.c_str(), r.kills,
                    r.deaths, r.seconds);
        std::fflush(stdout);
    }
    for (const auto& [end, n] : ends)
        std::printf("ends %s %d\n", end.c_str(), n);
    return 0;
}
