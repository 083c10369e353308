// The balancing page's counts from end-of-match events, and a page with no script in it.
#include "accountsvc/BalancingPage.h"

#include <gtest/gtest.h>

using namespace moorwake::accountsvc;

TEST(BalancingPage, CountsEndReasonsWinnersAndPlayersOverTheLastDays) {
    const int64_t day = 24LL * 3600 * 1000;
    const int64_t now = 20000 * day + 1000;
    const std::vector<EventRow> events = {
        {"a", "1.0.0dino_win", R"({"start_player":4})", now - 10, now},
        {"b", "1.0.0human_left", R"({"start_player":2})", now - day, now},
        {"c", "1.0.0time_end", R"({"start_player":4})", now - 2 * day, now},
        {"d", "1.0.0player_left", R"({"start_player":1})", now - 2 * day, now},
        {"e", "1.0.0_lobby_open", "{}", now - 5, now},                        // not a match
        {"f", "1.0.0dino_win", R"({"start_player":6})", now - 30 * day, now}, // too old
    };
    const MatchSummary s = Summarise(events, now, 7);
    EXPECT_EQ(s.matches, 4);
    EXPECT_EQ(s.dinoWins, 2);
    EXPECT_EQ(s.humanWins, 1);
    EXPECT_EQ(s.undecided, 1);
    EXPECT_EQ(s.playersPerMatch.at(4), 2);
    ASSERT_EQ(s.matchesPerDay.size(), 7u);
    EXPECT_EQ(s.matchesPerDay.back().second, 1);
    EXPECT_EQ(s.matchesPerDay[4].second, 2);
    EXPECT_EQ(EndReasonOf("1.0.10human_win"), "human_win");
    EXPECT_EQ(EndReasonOf("1.0.0_start"), "");

    const std::string page = BalancingPage(s);
    EXPECT_NE(page.find("<svg id=\"end-reasons\""), std::string::npos);
    EXPECT_NE(page.find(">human_left<"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
}
