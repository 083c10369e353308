// How the sides fare: plays whole matches of six autopilots, each from its own seeds, in one process on a
// manual clock (as the simulation tests run them), and prints each match's end with how many humans lived,
// then how often the T-Rex and the humans won. Usage: match_balance [matches] [first seed].
#include "SimHarness.h"

#include "game/character/Autopilot.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharData.h"
#include "game/match/MatchRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace moorwake;

constexpr int PEERS = 6;

struct Result {
    bool played = false;
    game::GameEndReason reason = game::GameEndReason::draw;
    bool dinoWon = false;
    size_t humansAlive = 0;
};

Result PlayOne(uint32_t seed) {
    sim::SimOptions o;
    o.gameWaitingTime = 8; // all six are in before the countdown ends
    o.firstSeed = seed;
    sim::SimHarness h(o);
    std::vector<sim::SimPeer*> peers;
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
    const auto all = [&](const std::function<bool(sim::SimPeer*)>& f) {
        return std::all_of(peers.begin(), peers.end(), f);
    };
    Result r;
    if (!h.RunUntil(
            [&] { return all([](sim::SimPeer* p) { return p->State() == game::GameState::InGame; }); }, 40.0))
        return r;
    if (!h.RunUntil([&] { return all([](sim::SimPeer* p) { return !p->record.rewards.empty(); }); }, 240.0))
        return r;
    r.played = true;
    r.reason = peers[0]->record.ends.front();
    for (sim::SimPeer* p : peers) {
        const game::RewardInfo& pay = p->record.rewards.front();
        if (!pay.isHuman) r.dinoWon = pay.isWin;
        r.humansAlive = pay.humanPlayerAttributeList.size();
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    const int matches = argc > 1 ? std::atoi(argv[1]) : 20;
    const uint32_t firstSeed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 101u;
    std::printf("sight: human %.0f, T-Rex %.0f\n", game::CharData::Human().sight,
                game::CharData::TRex().sight);
    int played = 0, dinoWins = 0;
    size_t survivors = 0;
    for (int i = 0; i < matches; ++i) {
        const uint32_t seed = firstSeed + static_cast<uint32_t>(i) * 7919u;
        const Result r = PlayOne(seed);
        if (!r.played) {
            std::printf("match %2d (seed %u): did not play to its end\n", i + 1, seed);
            continue;
        }
        ++played;
        dinoWins += r.dinoWon ? 1 : 0;
        survivors += r.humansAlive;
        std::printf("match %2d (seed %u): %s, %zu of 5 humans alive, %s won\n", i + 1, seed,
                    std::string(game::ToName(r.reason)).c_str(), r.humansAlive,
                    r.dinoWon ? "the T-Rex" : "the humans");
        std::fflush(stdout);
    }
    if (played == 0) return 1;
    std::printf(
        "T-Rex won %d of %d (%.0f%%), humans %d of %d (%.0f%%); %.1f humans alive at the end on average\n",
        dinoWins, played, 100.0 * dinoWins / played, played - dinoWins, played,
        100.0 * (played - dinoWins) / played, static_cast<double>(survivors) / played);
    return 0;
}
