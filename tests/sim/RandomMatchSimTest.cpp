// Random matches in listed rooms, from an empty server to the end: admission, countdowns, the choice of the
// T-Rex, starting points, opening items, the match clock and its time events, item spawns and the results.
#include "SimConditions.h"

#include "engine/storage/PreferenceStore.h"
#include "game/character/CharHandler.h"
#include "game/net/LobbyNetworkManager.h"
#include "game/net/NetworkService.h"

#include "game/services/AnalyticsMgr.h"
#include "game/ui/match/GameUICtrl.h"

#include <algorithm>
#include <fstream>

namespace moorwake::sim {
namespace {

// A listed room that starts with five players after a short waiting countdown.
SimOptions FivePlayerRoom(SimOptions o) {
    o.minPlayerCnt = 5;
    o.gameWaitingTime = 5;
    return o;
}

using game::GameState;

class RandomMatch : public SimTest {};

TEST_P(RandomMatch, TwoPlayersFromAnEmptyServerPlayTheWholeClock) {
    SimHarness h(Options());
    auto peers = JoinRandom(h, 2);
    SimPeer& first = *peers[0];
    SimPeer& second = *peers[1];

    // The first player found no listed room and made one with a four-digit name; the second joined it.
    const std::string room = first.Net().Room().name;
    ASSERT_EQ(room.size(), 4u);
    EXPECT_TRUE(std::all_of(room.begin(), room.end(), [](char c) { return c >= '0' && c <= '9'; }));
    EXPECT_TRUE(first.Net().Room().isVisible);
    EXPECT_EQ(second.Net().Room().name, room);
    EXPECT_EQ(first.Net().Room().maxPlayers, 6);

    // Two of two: the waiting countdown runs on both, then the T-Rex countdown.
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::WaitingTimer); }, 5.0));
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::DinoTimer); }, 35.0));
    EXPECT_TRUE(h.RunUntil([&] { return !first.Net().Room().isOpen && !second.Net().Room().isOpen; }, 1.0));
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 12.0));
    const double chosenAt = h.Now();
    EXPECT_AGREE(peers);

    // One T-Rex at teleport point 0, the human at point 1.
    game::GameHandler& rules = *first.Rules();
    ASSERT_EQ(rules.State().dinoPlayerList.size(), 1u);
    ASSERT_EQ(rules.State().humanPlayerList.size(), 1u);
    EXPECT_EQ(rules.State().startedPlayerCnt, 2);
    const int32_t dino = rules.State().dinoPlayerList[0].actorNumber;
    SimPeer& dinoPeer = first.Actor() == dino ? first : second;
    SimPeer& humanPeer = first.Actor() == dino ? second : first;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            auto* d = dinoPeer.Rules()->MyChar();
            return d != nullptr && !d->IsHuman();
        },
        2.0));
    auto* dinoChar = dinoPeer.Rules()->MyChar();
    auto* humanChar = humanPeer.Rules()->MyChar();
    ASSERT_NE(humanChar, nullptr);
    EXPECT_LT(PlaceError(dinoChar->transform().Position(),
                         dinoPeer.Mgr()->Points().teleportZoneList[0]->transform().Position()),
              PLACE_TOLERANCE);
    EXPECT_LT(PlaceError(humanChar->transform().Position(),
                         humanPeer.Mgr()->Points().teleportZoneList[1]->transform().Position()),
              PLACE_TOLERANCE);
    EXPECT_EQ(dinoPeer.record.setDinoComplete, std::vector<bool>{true});
    EXPECT_EQ(humanPeer.record.setDinoComplete, std::vector<bool>{false});
    EXPECT_NE(humanChar->SkillType(), game::ItemType::None);
    EXPECT_EQ(dinoChar->SkillType(), game::ItemType::TrexSkill);

    // Opening items for one human: 4 food and 1 active, plus the first time-event step's 1 and 1.
    ASSERT_TRUE(h.RunUntil(
        [&] { return first.record.itemsPlaced.size() >= 7 && second.record.itemsPlaced.size() >= 7; }, 2.0));
    for (SimPeer* p : peers) {
        EXPECT_EQ(Count(p->record.itemsPlaced, game::ItemGroup::Food, 0, 1.0), 5) << p->tag;
        EXPECT_EQ(Count(p->record.itemsPlaced, game::ItemGroup::Active, 0, 1.0), 2) << p->tag;
    }

    // The clock's first text is 3:10; the T-Rex's cage opens 10 s in and both get hungry.
    ASSERT_FALSE(first.record.timerTexts.empty());
    h.RunFor(1.0);
    const auto& texts = first.record.timerTexts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3:10"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3:09"), texts.end());
    h.RunFor(12.0);
    EXPECT_FALSE(dinoPeer.Rules()->State().isJailActive);
    EXPECT_LT(humanChar->Hp(), humanChar->MaxHp());
    EXPECT_AGREE(peers);

    // Keep the human fed so the clock decides the match.
    bool ended = false;
    while (!ended && h.Now() - chosenAt < 200.0) {
        h.RunFor(5.0);
        if (auto* c = humanPeer.Rules()->MyChar()) c->SetHp(c->MaxHp());
        ended = !first.record.ends.empty() && !second.record.ends.empty();
        if (!ended) {
            EXPECT_AGREE(peers);
        }
    }
    ASSERT_TRUE(ended);
    for (SimPeer* p : peers) {
        EXPECT_EQ(p->record.ends, std::vector<game::GameEndReason>{game::GameEndReason::time_end}) << p->tag;
        EXPECT_EQ(p->record.timeEvent60, 1) << p->tag;
        EXPECT_EQ(p->record.timeEventEnd, 1) << p->tag;
        EXPECT_EQ(p->record.timerTexts.back(), "") << p->tag;
        // Food about every 7 s and an active item about every 30 s over the 190 s.
        const int food = Count(p->record.itemsPlaced, game::ItemGroup::Food, 1.0, 200.0);
        const int active = Count(p->record.itemsPlaced, game::ItemGroup::Active, 1.0, 200.0);
        EXPECT_GE(food, 11) << p->tag; // the 12 food zones fill up, after which spawns are lost
        EXPECT_LE(food, 27) << p->tag;
        EXPECT_GE(active, 4) << p->tag;
        EXPECT_LE(active, 6) << p->tag;
    }
    const auto& clockEnd = first.record.timerTexts;
    EXPECT_NE(std::find(clockEnd.begin(), clockEnd.end(), "0:00"), clockEnd.end());
    EXPECT_NE(std::find(clockEnd.begin(), clockEnd.end(), "1:00"), clockEnd.end());

    // The human survived the clock: 30 experience and (2 × 50 + 250) div 1 corn; the T-Rex lost: floor(18 ×
    // 0.3).
    ASSERT_EQ(humanPeer.record.rewards.size(), 1u);
    ASSERT_EQ(dinoPeer.record.rewards.size(), 1u);
    EXPECT_TRUE(humanPeer.record.rewards[0].isWin);
    EXPECT_EQ(humanPeer.record.rewards[0].rewardExp, 30);
    EXPECT_EQ(humanPeer.record.rewards[0].rewardCorn, 350);
    EXPECT_FALSE(dinoPeer.record.rewards[0].isWin);
    EXPECT_EQ(dinoPeer.record.rewards[0].rewardExp, 5);
    EXPECT_EQ(dinoPeer.record.rewards[0].rewardCorn, 0);

    // Paid into the profile after the 3-s pause; 15 s after the reset the listed room is left for the lobby.
    const int32_t humanCornBefore = humanPeer.Statics().Corn();
    ASSERT_TRUE(h.RunUntil([&] { return humanPeer.record.gameResets == 1; }, 6.0));
    EXPECT_EQ(humanPeer.Statics().Corn(), humanCornBefore + 350);
    ASSERT_TRUE(h.RunUntil([&] { return first.InScene("Lobby") && second.InScene("Lobby"); }, 20.0));
    EXPECT_EQ(first.Statics().Prefs().GetInt("PlayCount", 0), 1);
}

TEST_P(RandomMatch, FivePlayersGetSevenFoodAndFourActiveItemsAndTheLastHumanDeathEndsIt) {
    SimHarness h(FivePlayerRoom(Options()));
    auto peers = JoinRandom(h, 5);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 30.0));
    h.RunFor(0.5);
    EXPECT_AGREE(peers);
    game::GameHandler& rules = *peers[0]->Rules();
    ASSERT_EQ(rules.State().humanPlayerList.size(), 4u);
    for (SimPeer* p : peers) {
        EXPECT_EQ(Count(p->record.itemsPlaced, game::ItemGroup::Food, 0, 0.5), 8) << p->tag;
        EXPECT_EQ(Count(p->record.itemsPlaced, game::ItemGroup::Active, 0, 0.5), 5) << p->tag;
    }
    // Humans take distinct teleport points 1.. in ascending actor order.
    auto humans = Actors(rules.State().humanPlayerList);
    EXPECT_TRUE(std::is_sorted(humans.begin(), humans.end()));
    for (SimPeer* p : peers) {
        auto* c = p->Rules()->MyChar();
        ASSERT_NE(c, nullptr);
        if (!c->IsHuman()) continue;
        const auto k = std::find(humans.begin(), humans.end(), p->Actor()) - humans.begin();
        EXPECT_LT(
            PlaceError(
                c->transform().Position(),
                p->Mgr()->Points().teleportZoneList[static_cast<size_t>(k) + 1]->transform().Position()),
            PLACE_TOLERANCE);
    }

    // The T-Rex eats three humans; the fourth starves: dino_win on every peer.
    const int32_t dino = rules.State().dinoPlayerList[0].actorNumber;
    SimPeer* dinoPeer =
        *std::find_if(peers.begin(), peers.end(), [&](SimPeer* p) { return p->Actor() == dino; });
    h.RunFor(11.0); // the cage opens
    for (int i = 0; i < 3; ++i) {
        const int32_t victim = humans[static_cast<size_t>(i)];
        game::CharHandler* v = CharOf(*dinoPeer, victim);
        ASSERT_NE(v, nullptr);
        dinoPeer->Rules()->MyChar()->KillAct(*v);
        ASSERT_TRUE(h.RunUntil(
            [&] {
                return std::all_of(peers.begin(), peers.end(), [&](SimPeer* p) {
                    return p->Rules()->State().deadPlayerList.size() == static_cast<size_t>(i + 1);
                });
            },
            3.0));
        EXPECT_AGREE(peers);
    }
    SimPeer* last =
        *std::find_if(peers.begin(), peers.end(), [&](SimPeer* p) { return p->Actor() == humans[3]; });
    last->Rules()->MyChar()->Death(game::DeathType::Starve);
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(peers.begin(), peers.end(),
                               [](SimPeer* p) { return !p->record.ends.empty(); });
        },
        3.0));
    for (SimPeer* p : peers) {
        EXPECT_EQ(p->record.ends, std::vector<game::GameEndReason>{game::GameEndReason::dino_win}) << p->tag;
        ASSERT_EQ(p->record.rewards.size(), 1u);
        const auto& r = p->record.rewards[0];
        if (p == dinoPeer) {
            // Eating three of five: 45 experience, 450 corn.
            EXPECT_TRUE(r.isWin);
            EXPECT_EQ(r.rewardExp, 45);
            EXPECT_EQ(r.rewardCorn, 450);
        } else {
            EXPECT_FALSE(r.isWin);
            EXPECT_TRUE(r.isDead);
            EXPECT_EQ(r.rewardExp, 3);
            EXPECT_EQ(r.rewardCorn, 0);
        }
        EXPECT_EQ(r.deadPlayerAttributeList.size(), 4u);
        EXPECT_EQ(r.dinoPlayerAttributeList.size(), 1u);
    }
    // Only the master reports the match, named after the version and the reason, with the counts at the end.
    for (SimPeer* p : peers) {
        std::ifstream in(game::AnalyticsMgr::EventLogPath(p->World()));
        std::string line;
        std::getline(in, line);
        if (p->Net().IsMasterClient()) {
            EXPECT_EQ(
                line,
                "event " + p->Statics().VerText() +
                    "dino_win start_player=5 dino_player=1 human_player=0 dead_player=4 filler_player=0");
        } else {
            EXPECT_EQ(line, "") << p->tag;
        }
    }
}

// The bite that eats the last human ends the match with its death call, which reaches the T-Rex's own peer
// before the meal's call does: the corn must already count that bite.
TEST_P(RandomMatch, ATRexThatEatsAllFourHumansIsPaidForEveryBite) {
    SimHarness h(FivePlayerRoom(Options()));
    auto peers = JoinRandom(h, 5);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 30.0));
    const int32_t dino = peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber;
    const auto humans = Actors(peers[0]->Rules()->State().humanPlayerList);
    SimPeer* dinoPeer =
        *std::find_if(peers.begin(), peers.end(), [&](SimPeer* p) { return p->Actor() == dino; });
    h.RunFor(11.0); // the cage opens
    for (SimPeer* p : peers) {
        game::CharHandler* copy = CharOf(*p, dino);
        ASSERT_NE(copy, nullptr) << p->tag;
        EXPECT_EQ(copy->SkillType(), game::ItemType::TrexSkill) << p->tag;
    }
    for (const int32_t victim : humans) {
        game::CharHandler* v = CharOf(*dinoPeer, victim);
        ASSERT_NE(v, nullptr);
        dinoPeer->Rules()->MyChar()->KillAct(*v);
        h.RunFor(0.3);
    }
    ASSERT_TRUE(RunUntilEnded(h, peers, 3.0));
    for (SimPeer* p : peers)
        EXPECT_EQ(p->record.ends, std::vector<game::GameEndReason>{game::GameEndReason::dino_win}) << p->tag;
    ASSERT_EQ(dinoPeer->record.rewards.size(), 1u);
    EXPECT_EQ(dinoPeer->record.rewards[0].rewardExp, 45);
    EXPECT_EQ(dinoPeer->record.rewards[0].rewardCorn, 600);
    // Every copy of the T-Rex counted the same meals.
    for (SimPeer* p : peers) {
        game::CharHandler* copy = CharOf(*p, dino);
        if (copy != nullptr) {
            EXPECT_EQ(copy->KillCnt(), 4) << p->tag;
        }
    }
}

TEST_P(RandomMatch, SixPlayersAgreeThroughTheWholeClock) {
    SimOptions o = Options();
    o.minPlayerCnt = 6;
    SimHarness h(o);
    auto peers = JoinRandom(h, 6);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 45.0));
    const int32_t dino = peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber;
    while (!RunUntilEnded(h, peers, 5.0)) {
        // Everyone stays fed; the clock decides.
        for (SimPeer* p : peers) {
            if (auto* c = p->Rules()->MyChar(); c != nullptr && c->IsHuman()) c->SetHp(c->MaxHp());
        }
        ASSERT_LT(h.Now(), 400.0);
        if (h.Now() > 100.0 && h.Now() < 105.5) {
            EXPECT_AGREE(peers);
        }
    }
    for (SimPeer* p : peers) {
        EXPECT_EQ(p->record.ends, std::vector<game::GameEndReason>{game::GameEndReason::time_end}) << p->tag;
        ASSERT_EQ(p->record.rewards.size(), 1u);
        // (6 × 50 + 250) div 5 survivors for each human; floor(54 × 0.3) for the T-Rex.
        EXPECT_EQ(p->record.rewards[0].rewardCorn, p->Actor() == dino ? 0 : 110) << p->tag;
        EXPECT_EQ(p->record.rewards[0].rewardExp, p->Actor() == dino ? 16 : 30) << p->tag;
    }
}

TEST_P(RandomMatch, ResultButtonsBonusPaysTwiceMoreAndRestartJoinsARandomRoomAgain) {
    SimOptions o = Options();
    o.gameWaitingTime = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 2);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 20.0));
    const int32_t dino = peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber;
    SimPeer* dinoPeer = PeerOf(peers, dino);
    SimPeer* humanPeer = dinoPeer == peers[0] ? peers[1] : peers[0];
    ASSERT_TRUE(h.RunUntil(
        [&] { return dinoPeer->Rules()->MyChar() != nullptr && !dinoPeer->Rules()->MyChar()->IsHuman(); },
        2.0));
    dinoPeer->Rules()->MyChar()->Death(game::DeathType::Starve);
    ASSERT_TRUE(h.RunUntil(
        [&] { return humanPeer->record.gameResets == 1 && dinoPeer->record.gameResets == 1; }, 6.0));

    // Bonus: two more rewards on top of the one paid, then back to the lobby.
    const int32_t corn = humanPeer->Statics().Corn();
    const int32_t exp = humanPeer->Statics().EXP();
    const auto& reward = humanPeer->record.rewards.at(0);
    ASSERT_GT(reward.rewardCorn, 0);
    // The panel offers the bonus after some wins only: offer it to this player now.
    auto* hud = humanPeer->World().FindComponent<game::GameUICtrl>();
    ASSERT_NE(hud, nullptr);
    hud->rewardBtnObj->SetActive(true);
    ASSERT_TRUE(humanPeer->Press("ResultRewardBtn"));
    EXPECT_EQ(humanPeer->Statics().Corn(), corn + 2 * reward.rewardCorn);
    EXPECT_EQ(humanPeer->Statics().EXP(), exp + 2 * reward.rewardExp);
    ASSERT_TRUE(h.RunUntil([&] { return humanPeer->InScene("Lobby"); }, 2.0));
    EXPECT_EQ(humanPeer->Statics().Corn(), corn + 2 * reward.rewardCorn);

    // Restart: the lobby, once loaded, runs the queued random-match request and a match scene follows. A
    // double tap queues it once: a second request would find the first connecting and only disconnect.
    const int lobbies = dinoPeer->lobbyScenesEntered;
    ASSERT_TRUE(dinoPeer->Press("ResultRestartBtn"));
    dinoPeer->Press("ResultRestartBtn");
    EXPECT_LE(dinoPeer->Statics().PendingSceneLoadedActs("Lobby"), 1u);
    ASSERT_TRUE(h.RunUntil([&] { return dinoPeer->lobbyScenesEntered == lobbies + 1; }, 2.0));
    ASSERT_TRUE(
        h.RunUntil([&] { return dinoPeer->InMatchScene() && dinoPeer->State() == GameState::Ready; }, 5.0));
    EXPECT_EQ(dinoPeer->matchScenesEntered, 2);
    EXPECT_TRUE(dinoPeer->Net().Room().isVisible);
    EXPECT_EQ(dinoPeer->Statics().PendingSceneLoadedActs("Lobby"), 0u);
}

MOORWAKE_SIM_LINKS(RandomMatch);

} // namespace
} // namespace moorwake::sim
