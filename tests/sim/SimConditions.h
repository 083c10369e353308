// The link conditions every simulation test runs under: a clean link, and a slow lossy one.
#pragma once

#include "SimHarness.h"

#include <gtest/gtest.h>

namespace moorwake::sim {

struct LinkCase {
    const char* name;
    netsvc::LoopbackConditions conditions;
};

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

inline std::string LinkName(const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; }

#define MOORWAKE_SIM_LINKS(Suite) INSTANTIATE_TEST_SUITE_P(Links, Suite, ::testing::ValuesIn(LINK_CASES), LinkName)

// Everyone in the list agrees on the match.
#define EXPECT_AGREE(peers) EXPECT_EQ(CompareMatchViews(peers), "")

} // namespace moorwake::sim
