// The link conditions every simulation test runs under: a clean link, and a slow lossy one.
#pragma once

#include "SimHarness.h"

#include "game/character/CharHandler.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace moorwake::sim {

struct LinkCase {
    const char* name;
    netsvc::LoopbackConditions conditions;
};

inline void PrintTo(const LinkCase& link, std::ostream* out) {
    *out << link.name;
}

// 60 ms ± 20 ms one way, and 2 % of unreliable traffic lost.
inline const LinkCase LINK_CASES[] = {
    {"Clean", {}},
    {"Delay60Jitter20Loss2", {.delayMs = 40, .jitterMs = 40, .lossRate = 0.02, .seed = 5}},
};

class SimTest : public ::testing::TestWithParam<LinkCase> {
  protected:
    SimOptions Options() const {
        SimOptions o;
        o.conditions = GetParam().conditions;
        return o;
    }
};

inline std::string LinkName(const ::testing::TestParamInfo<LinkCase>& info) {
    return info.param.name;
}

#define MOORWAKE_SIM_LINKS(Suite)                                                                            \
    INSTANTIATE_TEST_SUITE_P(Links, Suite, ::testing::ValuesIn(LINK_CASES), LinkName)

// Everyone in the list agrees on the match.
#define EXPECT_AGREE(peers) EXPECT_EQ(CompareMatchViews(peers), "")

using game::GameState;

inline std::vector<SimPeer*> JoinRandom(SimHarness& h, int count) {
    std::vector<SimPeer*> out;
    for (int i = 0; i < count; ++i) {
        SimPeer& p = h.AddPeer();
        EXPECT_TRUE(p.InScene("Lobby"));
        EXPECT_TRUE(p.Press("RandomMatchBtn"));
        EXPECT_TRUE(h.RunUntil(
            [&] {
                return p.InMatchScene() && p.State() != GameState::None && p.State() != GameState::Spectator;
            },
            10.0));
        out.push_back(&p);
    }
    return out;
}

inline bool AllIn(const std::vector<SimPeer*>& peers, GameState state) {
    return std::all_of(peers.begin(), peers.end(), [&](SimPeer* p) { return p->State() == state; });
}

// A peer whose own character is a human (at the start of a match, anyone but the T-Rex); null if none.
inline SimPeer* HumanPeer(const std::vector<SimPeer*>& peers) {
    for (SimPeer* peer : peers) {
        const game::CharHandler* mine = peer->Rules()->MyChar();
        if (mine != nullptr && mine->IsHuman()) return peer;
    }
    return nullptr;
}

inline int Count(const std::vector<std::pair<double, game::ItemGroup>>& placed, game::ItemGroup g,
                 double from, double to) {
    return static_cast<int>(std::count_if(placed.begin(), placed.end(), [&](const auto& e) {
        return e.second == g && e.first >= from && e.first < to;
    }));
}

inline game::CharHandler* CharOf(SimPeer& peer, int32_t actor) {
    auto& dic = peer.Rules()->Characters();
    auto it = dic.find(actor);
    return it == dic.end() ? nullptr : it->second.Get();
}

// Runs until every listed peer has recorded an end of its match.
inline bool RunUntilEnded(SimHarness& h, const std::vector<SimPeer*>& peers, double seconds) {
    return h.RunUntil(
        [&] {
            return std::all_of(peers.begin(), peers.end(),
                               [](SimPeer* p) { return !p->record.ends.empty(); });
        },
        seconds);
}

// A character placed on a point stands there once its body has settled on the ground (a hair lower).
inline float PlaceError(engine::Vec3 placed, engine::Vec3 point) {
    return glm::length(placed - point);
}
inline constexpr float PLACE_TOLERANCE = 0.05f;

inline SimPeer* PeerOf(const std::vector<SimPeer*>& peers, int32_t actor) {
    for (SimPeer* p : peers) {
        if (p->Actor() == actor) return p;
    }
    return nullptr;
}

} // namespace moorwake::sim
