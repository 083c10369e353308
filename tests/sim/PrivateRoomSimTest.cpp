// Private rooms: the code join, a full room, the start button, a watcher arriving mid-match, four matches in
// a row with the start-over, and the master role handed over on pause and on leaving.
#include "SimConditions.h"

#include "engine/storage/PreferenceStore.h"
#include "game/boot/DataPool.h"
#include "game/net/NetworkIdentity.h"
#include "game/ui/lobby/LobbyUiMgr.h"

namespace moorwake::sim {
namespace {

using game::GameEndReason;

SimPeer& CreatePrivate(SimHarness& h) {
    SimPeer& p = h.AddPeer();
    EXPECT_TRUE(p.Press("CreatePrivateRoomBtn"));
    EXPECT_TRUE(h.RunUntil([&] { return p.InMatchScene() && p.State() == GameState::Ready; }, 10.0));
    return p;
}

SimPeer& JoinByCode(SimHarness& h, const std::string& code) {
    SimPeer& p = h.AddPeer();
    p.TypeRoomCode(code);
    EXPECT_TRUE(p.Press("JoinPrivateRoomBtn"));
    EXPECT_TRUE(h.RunUntil([&] { return p.InMatchScene() && p.State() != GameState::Spectator; }, 10.0));
    return p;
}

bool StartButtonShown(SimPeer& p) {
    return p.World().Find("StartGameBtn") != nullptr;
}

// Ends the running match by the T-Rex's death and waits for the next admission of every peer.
void PlayOneMatch(SimHarness& h, SimPeer& master, const std::vector<SimPeer*>& peers) {
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::Ready); }, 10.0));
    ASSERT_TRUE(master.Press("StartGameBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 12.0));
    EXPECT_AGREE(peers);
    const int32_t dino = master.Rules()->State().dinoPlayerList.at(0).actorNumber;
    SimPeer* dinoPeer = PeerOf(peers, dino);
    ASSERT_TRUE(h.RunUntil(
        [&] { return dinoPeer->Rules()->MyChar() != nullptr && !dinoPeer->Rules()->MyChar()->IsHuman(); },
        2.0));
    dinoPeer->Rules()->MyChar()->Death(game::DeathType::Starve);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::GameEnd); }, 3.0));
}

class PrivateRoom : public SimTest {};

TEST_P(PrivateRoom, CodeJoinStartButtonAndAFullRoom) {
    SimOptions o = Options();
    o.minPlayerCnt = 4; // a private room needs two whatever the scene says
    SimHarness h(o);
    SimPeer& master = CreatePrivate(h);
    const std::string code = master.Net().Room().name;
    EXPECT_FALSE(master.Net().Room().isVisible);
    ASSERT_EQ(code.size(), 4u);
    // Alone: the button is shown but cannot be pressed.
    EXPECT_TRUE(StartButtonShown(master));
    EXPECT_FALSE(master.Press("StartGameBtn"));

    SimPeer& second = JoinByCode(h, code);
    EXPECT_EQ(second.Net().Room().name, code);
    EXPECT_EQ(master.Rules()->MinPlayerCnt(), 2);
    ASSERT_TRUE(h.RunUntil([&] { return master.Mgr()->StartBtnEnabled(); }, 2.0));
    EXPECT_FALSE(StartButtonShown(second));
    EXPECT_FALSE(second.Press("StartGameBtn"));

    // Only the master starts a match: the same call from another player is dropped everywhere.
    second.World()
        .FindComponent<game::GameNetworkMgr>()
        ->gameObject()
        .GetComponent<game::NetworkIdentity>()
        ->Send(game::StartGameCall{});
    h.RunFor(1.0);
    EXPECT_EQ(master.State(), GameState::Ready);
    EXPECT_EQ(second.State(), GameState::Ready);

    // A chat line shows once on every peer, the sender's own included.
    second.Mgr()->SendChat("hello");
    h.RunFor(1.0);
    for (SimPeer* p : {&master, &second}) {
        const auto& lines = p->Mgr()->Chat().Lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const game::ChatLine& l) {
                                    return l.text == "P2 : hello" && l.color == game::ColorType::White;
                                }),
                  1)
            << p->tag;
    }
    // The joiner's system lines: the private room's name, then every player in the room.
    const auto& joined = second.Mgr()->Chat().Lines();
    ASSERT_GE(joined.size(), 3u);
    EXPECT_EQ(joined[0].color, game::ColorType::Green);
    EXPECT_NE(joined[0].text.find(code), std::string::npos);
    EXPECT_EQ(joined[1].color, game::ColorType::Yellow);

    for (int i = 0; i < 4; ++i)
        JoinByCode(h, code);
    EXPECT_TRUE(h.RunUntil([&] { return master.Net().Room().PlayerCount() == 6; }, 2.0));
    // The seventh finds the room full and is disconnected in the lobby.
    SimPeer& seventh = h.AddPeer();
    seventh.TypeRoomCode(code);
    ASSERT_TRUE(seventh.Press("JoinPrivateRoomBtn"));
    auto* ui = seventh.World().FindComponent<game::LobbyUiMgr>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return ui->noticeCount > 0; }, 5.0));
    EXPECT_EQ(ui->noticeContent, seventh.Statics().Data().GetClientAliasData("NOTICE_CONTENT_ROOM_IS_FULL"));
    EXPECT_FALSE(ui->progressShown);
    EXPECT_TRUE(h.RunUntil([&] { return !seventh.Net().Client().IsConnected(); }, 2.0));
    EXPECT_TRUE(seventh.InScene("Lobby"));

    // An empty code asks for one and stays in the lobby.
    SimPeer& eighth = h.AddPeer();
    ASSERT_TRUE(eighth.Press("JoinPrivateRoomBtn"));
    auto* ui8 = eighth.World().FindComponent<game::LobbyUiMgr>();
    ASSERT_TRUE(h.RunUntil([&] { return ui8->noticeCount > 0; }, 5.0));
    EXPECT_EQ(ui8->noticeContent,
              eighth.Statics().Data().GetClientAliasData("NOTICE_CONTENT_ROOM_NAME_EMPTY"));
    EXPECT_TRUE(eighth.Net().Client().IsConnected());
}

TEST_P(PrivateRoom, AWatcherJoinsMidMatchAndFourMatchesFollowInARow) {
    SimHarness h(Options());
    SimPeer& master = CreatePrivate(h);
    const std::string code = master.Net().Room().name;
    SimPeer& second = JoinByCode(h, code);
    std::vector<SimPeer*> players{&master, &second};
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(players, GameState::Ready); }, 5.0));
    // The button opens once the room's count has reached the master, which may come a little later.
    ASSERT_TRUE(h.RunUntil([&] { return master.Press("StartGameBtn"); }, 3.0));
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(players, GameState::InGame); }, 12.0));
    h.RunFor(20.0);

    // Arriving mid-match: no character, state None, the clock at the master's reading within the transit
    // time.
    SimPeer& watcher = h.AddPeer();
    watcher.TypeRoomCode(code);
    ASSERT_TRUE(watcher.Press("JoinPrivateRoomBtn"));
    ASSERT_TRUE(
        h.RunUntil([&] { return watcher.InMatchScene() && watcher.record.permissionRevoke == 1; }, 10.0));
    h.RunFor(0.5);
    EXPECT_EQ(watcher.State(), GameState::None);
    EXPECT_EQ(watcher.Rules()->MyChar(), nullptr);
    const int64_t masterMs = master.Rules()->MatchElapsedMs();
    const int64_t watcherMs = watcher.Rules()->MatchElapsedMs();
    EXPECT_LE(std::llabs(masterMs - watcherMs), h.TransitBoundMs()) << masterMs << " vs " << watcherMs;
    EXPECT_GT(watcherMs, 19000);
    // It learnt the match from the characters present.
    EXPECT_EQ(Actors(watcher.Rules()->State().playUserList), Actors(master.Rules()->State().playUserList));
    EXPECT_EQ(Actors(watcher.Rules()->State().dinoPlayerList),
              Actors(master.Rules()->State().dinoPlayerList));

    const int32_t firstDino = master.Rules()->State().dinoPlayerList.at(0).actorNumber;
    SimPeer* dinoPeer = PeerOf(players, firstDino);
    dinoPeer->Rules()->MyChar()->Death(game::DeathType::Starve);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(players, GameState::GameEnd); }, 3.0));
    EXPECT_EQ(watcher.State(), GameState::None);
    for (SimPeer* p : {&master, &second, &watcher})
        p->record = {};

    // The start-over admits everyone, the watcher included; three more matches follow.
    std::vector<SimPeer*> all{&master, &second, &watcher};
    for (int match = 2; match <= 4; ++match) {
        SCOPED_TRACE("match " + std::to_string(match));
        PlayOneMatch(h, master, all);
        for (SimPeer* p : all) {
            ASSERT_EQ(p->record.rewards.size(), 1u) << p->tag;
            // Each match lists only its own T-Rex.
            EXPECT_EQ(p->record.rewards.back().dinoPlayerAttributeList.size(), 1u);
            EXPECT_EQ(p->record.rewards.back().startedPlayerCnt, 3);
            p->record = {};
        }
        EXPECT_EQ(master.Rules()->State().startedPlayerCnt, 3);
    }
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(all, GameState::Ready); }, 10.0));
    EXPECT_TRUE(StartButtonShown(master));
    EXPECT_EQ(master.Statics().Prefs().GetInt("PlayCount", 0), 4);
    EXPECT_EQ(watcher.Statics().Prefs().GetInt("PlayCount", 0), 3);
}

TEST_P(PrivateRoom, AnArrivalDuringTheTRexCountdownWatchesWithoutSettingARole) {
    SimHarness h(Options());
    SimPeer& master = CreatePrivate(h);
    SimPeer& second = JoinByCode(h, master.Net().Room().name);
    std::vector<SimPeer*> players{&master, &second};
    ASSERT_TRUE(h.RunUntil([&] { return master.Mgr()->StartBtnEnabled(); }, 2.0));
    ASSERT_TRUE(master.Press("StartGameBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(players, GameState::DinoTimer); }, 3.0));
    SimPeer& late = JoinByCode(h, master.Net().Room().name);
    ASSERT_TRUE(h.RunUntil(
        [&] { return late.InMatchScene() && late.Mgr()->GetGameState() == GameState::None; }, 3.0));
    h.RunFor(0.5);
    EXPECT_EQ(late.Rules()->MyChar(), nullptr);
    EXPECT_EQ(Actors(late.Rules()->State().playUserList), Actors(master.Rules()->State().playUserList));
    // At the choice it is switched to watching: the clock runs, no role is set up.
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(players, GameState::InGame); }, 12.0));
    ASSERT_TRUE(h.RunUntil([&] { return late.record.permissionRevoke == 1; }, 2.0));
    EXPECT_TRUE(late.record.setDinoComplete.empty());
    EXPECT_EQ(late.State(), GameState::None);
    h.RunFor(1.0);
    EXPECT_NEAR(late.Rules()->NowGameTime(), master.Rules()->NowGameTime(), 1);
    EXPECT_AGREE(players);
}

// The newcomer learns the earlier death from its buffered call before it has built its lists: that old death
// must neither end the match on its peer nor keep it from being told the master's clock.
TEST_P(PrivateRoom, AWatcherArrivingAfterADeathFollowsTheMatchWithoutEndingIt) {
    SimHarness h(Options());
    SimPeer& master = CreatePrivate(h);
    const std::string code = master.Net().Room().name;
    SimPeer& second = JoinByCode(h, code);
    SimPeer& third = JoinByCode(h, code);
    std::vector<SimPeer*> players{&master, &second, &third};
    ASSERT_TRUE(
        h.RunUntil([&] { return AllIn(players, GameState::Ready) && master.Mgr()->StartBtnEnabled(); }, 5.0));
    ASSERT_TRUE(master.Press("StartGameBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(players, GameState::InGame); }, 12.0));
    const int32_t dino = master.Rules()->State().dinoPlayerList.at(0).actorNumber;
    SimPeer* victim = nullptr;
    for (SimPeer* p : players) {
        if (p->Actor() != dino) victim = p;
    }
    ASSERT_TRUE(h.RunUntil([&] { return victim->Rules()->MyChar() != nullptr; }, 2.0));
    victim->Rules()->MyChar()->Death(game::DeathType::Starve);
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(players.begin(), players.end(),
                               [](SimPeer* p) { return p->Rules()->State().deadPlayerList.size() == 1; });
        },
        3.0));

    SimPeer& watcher = h.AddPeer();
    watcher.TypeRoomCode(code);
    ASSERT_TRUE(watcher.Press("JoinPrivateRoomBtn"));
    ASSERT_TRUE(
        h.RunUntil([&] { return watcher.InMatchScene() && watcher.record.permissionRevoke == 1; }, 10.0));
    h.RunFor(0.5);
    EXPECT_TRUE(watcher.record.ends.empty());
    EXPECT_EQ(watcher.State(), GameState::None);
    EXPECT_EQ(Actors(watcher.Rules()->State().humanPlayerList),
              Actors(master.Rules()->State().humanPlayerList));
    EXPECT_EQ(Actors(watcher.Rules()->State().dinoPlayerList),
              Actors(master.Rules()->State().dinoPlayerList));
    EXPECT_NEAR(watcher.Rules()->NowGameTime(), master.Rules()->NowGameTime(), 1);
    game::CharHandler* ghost = CharOf(watcher, victim->Actor());
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->IsDeath());
    EXPECT_AGREE(players);

    // The last living human's death then ends the match for the players, and the watcher follows it: it
    // has no character, so it gets the end's notice and a stopped clock but no result.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            for (SimPeer* p : players) {
                if (p != victim && p->Actor() != dino) return p->Rules()->MyChar() != nullptr;
            }
            return false;
        },
        1.0));
    for (SimPeer* p : players) {
        if (p != victim && p->Actor() != dino) p->Rules()->MyChar()->Death(game::DeathType::Starve);
    }
    ASSERT_TRUE(RunUntilEnded(h, players, 3.0));
    for (SimPeer* p : players) {
        ASSERT_EQ(p->record.ends.size(), 1u) << p->tag;
        EXPECT_EQ(p->record.ends[0], GameEndReason::dino_win) << p->tag;
    }
    ASSERT_TRUE(h.RunUntil([&] { return watcher.Rules()->State().humanPlayerList.empty(); }, 1.0));
    EXPECT_EQ(watcher.Rules()->State().lastEndReason, GameEndReason::dino_win);
    EXPECT_EQ(watcher.Rules()->MatchElapsedMs(), 0);
    EXPECT_TRUE(watcher.record.rewards.empty());
    EXPECT_EQ(watcher.State(), GameState::None);
}

// A match that ends at the choice sets no roles; its rewards must not take the roles of the match before.
TEST_P(PrivateRoom, ASecondMatchEndingAtTheChoiceRewardsWithoutTheLastMatchsRoles) {
    SimHarness h(Options());
    SimPeer& master = CreatePrivate(h);
    const std::string code = master.Net().Room().name;
    JoinByCode(h, code);
    JoinByCode(h, code);
    std::vector<SimPeer*> all = h.Peers();
    PlayOneMatch(h, master, all);
    const int32_t firstDino = master.record.dino.value_or(0);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(all, GameState::Ready); }, 10.0));
    for (SimPeer* p : all)
        p->record = {};

    // The leaver is a player other than the master and the last T-Rex, who both stay.
    SimPeer* gone = nullptr;
    for (SimPeer* p : all) {
        if (p != &master && p->Actor() != firstDino) gone = p;
    }
    ASSERT_NE(gone, nullptr);
    ASSERT_TRUE(master.Press("StartGameBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(all, GameState::DinoTimer); }, 3.0));
    const int32_t goneActor = gone->Actor();
    h.RemovePeer(*gone);
    std::vector<SimPeer*> left;
    for (SimPeer* p : all) {
        if (p != gone) left.push_back(p);
    }
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(left.begin(), left.end(),
                               [](SimPeer* p) { return p->Rules()->State().playUserList.size() == 2; });
        },
        3.0));
    master.World()
        .FindComponent<game::GameNetworkMgr>()
        ->gameObject()
        .GetComponent<game::NetworkIdentity>()
        ->Send(game::DinoTimerCompleteCall{goneActor});
    ASSERT_TRUE(RunUntilEnded(h, left, 3.0));
    for (SimPeer* p : left) {
        EXPECT_EQ(p->record.ends, std::vector<GameEndReason>{GameEndReason::player_left}) << p->tag;
        ASSERT_EQ(p->record.rewards.size(), 1u) << p->tag;
        const auto& r = p->record.rewards[0];
        EXPECT_TRUE(r.isWin) << p->tag;
        EXPECT_TRUE(r.isHuman) << p->tag;
        EXPECT_TRUE(r.dinoPlayerAttributeList.empty()) << p->tag;
        EXPECT_EQ(r.rewardExp, 30) << p->tag;
    }
    EXPECT_AGREE(left);
}

TEST_P(PrivateRoom, PausingTheMasterHandsTheRoleToTheNextPlayer) {
    SimHarness h(Options());
    SimPeer& master = CreatePrivate(h);
    SimPeer& second = JoinByCode(h, master.Net().Room().name);
    ASSERT_TRUE(h.RunUntil([&] { return master.Mgr()->StartBtnEnabled(); }, 2.0));
    master.World().SetPaused(true);
    ASSERT_TRUE(h.RunUntil([&] { return second.Net().IsMasterClient(); }, 2.0));
    // The new master's start checks ran: the button is now its own.
    ASSERT_TRUE(h.RunUntil([&] { return StartButtonShown(second) && second.Mgr()->StartBtnEnabled(); }, 2.0));
    master.World().SetPaused(false);
    h.RunFor(0.5);
    EXPECT_FALSE(master.Net().IsMasterClient());
    ASSERT_TRUE(second.Press("StartGameBtn"));
    std::vector<SimPeer*> peers{&master, &second};
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 12.0));
    EXPECT_AGREE(peers);
}

MOORWAKE_SIM_LINKS(PrivateRoom);

// The master leaves in each state of a listed room of three; the next player takes over and the match goes
// on.
struct MasterLeaveCase {
    const char* name;
    GameState leaveIn;
};

class MasterLeaves : public ::testing::TestWithParam<std::tuple<LinkCase, MasterLeaveCase>> {};

TEST_P(MasterLeaves, TheNextPlayerTakesOverAndTheMatchGoesOn) {
    const auto& [link, c] = GetParam();
    SimOptions o;
    o.conditions = link.conditions;
    o.minPlayerCnt = c.leaveIn == GameState::Ready ? 4 : 2;
    o.gameWaitingTime = 5;
    SimHarness h(o);
    auto peers = JoinRandom(h, 3);
    SimPeer& master = *peers[0];
    ASSERT_TRUE(master.Net().IsMasterClient());
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, c.leaveIn); }, 20.0));
    if (c.leaveIn == GameState::InGame) h.RunFor(1.0);
    const bool masterWasDino = c.leaveIn == GameState::InGame && master.record.dino == master.Actor();
    h.RemovePeer(master);
    peers.erase(peers.begin());
    ASSERT_TRUE(h.RunUntil([&] { return peers[0]->Net().IsMasterClient(); }, 3.0));
    SimPeer& next = *peers[0];
    EXPECT_TRUE(next.Mgr()->HasMasterEvent());
    if (c.leaveIn == GameState::Ready) {
        // Too few for a listed match still: a fourth arrival now starts the countdown, decided by the new
        // master.
        SimPeer& fourth = h.AddPeer();
        ASSERT_TRUE(fourth.Press("RandomMatchBtn"));
        peers.push_back(&fourth);
        EXPECT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::Ready); }, 3.0));
        return;
    }
    if (masterWasDino) {
        ASSERT_TRUE(RunUntilEnded(h, peers, 3.0));
        for (SimPeer* p : peers)
            EXPECT_EQ(p->record.ends, std::vector<GameEndReason>{GameEndReason::dino_left});
        return;
    }
    // The countdowns finish on the new master and the match runs; its item spawns now come from the new
    // master.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return AllIn(peers, GameState::InGame) && std::all_of(peers.begin(), peers.end(), [](SimPeer* p) {
                       return p->Rules()->State().playUserList.size() == 2;
                   });
        },
        30.0));
    EXPECT_AGREE(peers);
    const size_t before = next.record.itemsPlaced.size();
    h.RunFor(15.0);
    EXPECT_GT(next.record.itemsPlaced.size(), before);
    EXPECT_AGREE(peers);
    // The starters are those given a role: a master gone before the T-Rex's choice is not one of them.
    EXPECT_EQ(next.Rules()->State().startedPlayerCnt, c.leaveIn == GameState::InGame ? 3 : 2);
}

class MasterPauses : public ::testing::TestWithParam<std::tuple<LinkCase, MasterLeaveCase>> {};

TEST_P(MasterPauses, TheFirstOtherPlayerTakesOverAndOnlyItSpawns) {
    const auto& [link, c] = GetParam();
    SimOptions o;
    o.conditions = link.conditions;
    o.gameWaitingTime = 5;
    SimHarness h(o);
    auto peers = JoinRandom(h, 3);
    SimPeer& master = *peers[0];
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, c.leaveIn); }, 20.0));
    master.World().SetPaused(true);
    // The first player in the room's order other than the master.
    ASSERT_TRUE(h.RunUntil([&] { return peers[1]->Net().IsMasterClient(); }, 3.0));
    master.World().SetPaused(false);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 30.0));
    h.RunFor(1.0);
    EXPECT_AGREE(peers);
    EXPECT_TRUE(peers[1]->Mgr()->HasMasterEvent());
    EXPECT_FALSE(master.Net().IsMasterClient());
    // Spawns keep coming about every 7 s, from one master only.
    const size_t before = peers[2]->record.itemsPlaced.size();
    h.RunFor(14.5);
    const size_t spawned = peers[2]->record.itemsPlaced.size() - before;
    EXPECT_GE(spawned, 2u);
    EXPECT_LE(spawned, 3u);
    EXPECT_AGREE(peers);
}

const MasterLeaveCase MASTER_PAUSES[] = {
    {"WaitingTimer", GameState::WaitingTimer},
    {"DinoTimer", GameState::DinoTimer},
    {"InGame", GameState::InGame},
};

const MasterLeaveCase MASTER_LEAVES[] = {
    {"Ready", GameState::Ready},
    {"WaitingTimer", GameState::WaitingTimer},
    {"DinoTimer", GameState::DinoTimer},
    {"InGame", GameState::InGame},
};

std::string MasterLeaveName(const ::testing::TestParamInfo<std::tuple<LinkCase, MasterLeaveCase>>& param) {
    return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
}

INSTANTIATE_TEST_SUITE_P(Links, MasterLeaves,
                         ::testing::Combine(::testing::ValuesIn(LINK_CASES),
                                            ::testing::ValuesIn(MASTER_LEAVES)),
                         MasterLeaveName);
INSTANTIATE_TEST_SUITE_P(Links, MasterPauses,
                         ::testing::Combine(::testing::ValuesIn(LINK_CASES),
                                            ::testing::ValuesIn(MASTER_PAUSES)),
                         MasterLeaveName);

} // namespace
} // namespace moorwake::sim
