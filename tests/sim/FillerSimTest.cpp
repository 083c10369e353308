// Filler players: a listed room short of people fills up after the wait and plays to the end, fillers are
// handed over when the master leaves mid-match, an arrival watches a filler match, and a practice match.
#include "SimConditions.h"

#include "game/character/CharHandler.h"
#include "game/match/FillerSeats.h"
#include "game/net/NetworkIdentity.h"
#include "game/ui/match/MinimapIcon.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include <set>

namespace moorwake::sim {
namespace {

using game::GameEndReason;

// A listed room of four seats that starts soon after it is full and plays a one-minute clock.
SimOptions FourSeats(SimOptions o) {
    o.minPlayerCnt = 4;
    o.gameWaitingTime = 5;
    o.gameTime = 60;
    return o;
}

size_t FillerCount(const game::PlayerList& list) {
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), game::IsFiller));
}

// The fillers' characters this peer sees, by seat.
std::vector<game::CharHandler*> FillerChars(SimPeer& p) {
    std::vector<game::CharHandler*> out;
    for (const auto& [seat, ref] : p.Rules()->Characters()) {
        if (ref && ref->isFiller) out.push_back(ref.Get());
    }
    return out;
}

bool AllFillersStand(SimPeer& p, size_t count) {
    auto chars = FillerChars(p);
    return chars.size() == count && std::all_of(chars.begin(), chars.end(), [](game::CharHandler* c) {
               return game::IsFillerId(c->seatId);
           });
}

bool IsRealEnd(GameEndReason r) {
    return r == GameEndReason::time_end || r == GameEndReason::dino_win || r == GameEndReason::human_win;
}

class Fillers : public SimTest {};

TEST_P(Fillers, ALonePersonGetsFillersAfterTheWaitAndPlaysAMatchToItsEnd) {
    SimHarness h(FourSeats(Options()));
    SimPeer& me = *JoinRandom(h, 1)[0];
    const int32_t expBefore = me.Statics().EXP();

    // Alone and short of three: nobody is seated for the filler wait's 20 s.
    h.RunFor(15.0);
    EXPECT_TRUE(me.Rules()->State().fillerList.empty());
    EXPECT_EQ(me.State(), GameState::Ready);

    // Then three fillers sit down with human characters, and the countdowns run as for four people.
    ASSERT_TRUE(h.RunUntil([&] { return me.Rules()->State().fillerList.size() == 3; }, 10.0));
    ASSERT_TRUE(h.RunUntil([&] { return AllFillersStand(me, 3); }, 2.0));
    EXPECT_EQ(FillerCount(me.Rules()->State().playUserList), 3u);
    std::set<int32_t> ids;
    for (const auto& f : me.Rules()->State().fillerList) {
        EXPECT_TRUE(game::IsFiller(f));
        EXPECT_FALSE(f.nickname.empty());
        ids.insert(f.actorNumber);
    }
    EXPECT_EQ(ids.size(), 3u);
    // Seats are not room places: the room still has five free for people.
    EXPECT_EQ(me.Net().Room().PlayerCount(), 1);
    ASSERT_TRUE(h.RunUntil([&] { return me.State() == GameState::InGame; }, 20.0));
    const game::MatchState& s = me.Rules()->State();
    EXPECT_EQ(s.startedPlayerCnt, 4);
    ASSERT_EQ(s.dinoPlayerList.size(), 1u);
    EXPECT_EQ(s.humanPlayerList.size(), 3u);
    // Whoever was drawn, the T-Rex has a T-Rex character and the fillers are driven.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            auto* d = me.Rules()->DinoChar();
            return d != nullptr && d->seatId == s.dinoActor;
        },
        2.0));
    std::map<game::CharHandler*, engine::Vec3> start;
    for (auto* c : FillerChars(me))
        start[c] = c->Position();
    h.RunFor(15.0);
    int moved = 0;
    for (auto* c : FillerChars(me)) {
        auto it = start.find(c);
        if (it != start.end() && glm::length(c->Position() - it->second) > 1.0f) ++moved;
    }
    EXPECT_GE(moved, 1);

    // The match ends by a real reason; the reward counts the fillers where the rule counts players, names
    // the one person only, and is paid.
    ASSERT_TRUE(h.RunUntil([&] { return !me.record.ends.empty(); }, 70.0));
    EXPECT_TRUE(IsRealEnd(me.record.ends[0])) << game::ToName(me.record.ends[0]);
    ASSERT_EQ(me.record.rewards.size(), 1u);
    const game::RewardInfo& r = me.record.rewards[0];
    EXPECT_EQ(r.startedPlayerCnt, 4);
    const auto isFillerName = [&](const game::PlayerAttribute& a) {
        return std::any_of(s.fillerList.begin(), s.fillerList.end(),
                           [&](const netsvc::Player& f) { return f.nickname == a.nickname; });
    };
    EXPECT_TRUE(
        std::none_of(r.humanPlayerAttributeList.begin(), r.humanPlayerAttributeList.end(), isFillerName));
    EXPECT_TRUE(
        std::none_of(r.deadPlayerAttributeList.begin(), r.deadPlayerAttributeList.end(), isFillerName));
    EXPECT_GT(r.rewardExp, 0);
    ASSERT_TRUE(h.RunUntil([&] { return me.record.gameResets > 0; }, 10.0));
    EXPECT_EQ(me.Statics().EXP(), expBefore + r.rewardExp);
    // The fillers' characters go with the end, as a person's does.
    EXPECT_TRUE(h.RunUntil([&] { return !me.InMatchScene() || FillerChars(me).empty(); }, 5.0));
}

TEST_P(Fillers, TheMasterLeavingMidMatchHandsItsFillersToTheNewMaster) {
    SimOptions o = FourSeats(Options());
    o.minPlayerCnt = 5;
    SimHarness h(o);
    auto peers = JoinRandom(h, 3);
    SimPeer& master = *peers[0];
    ASSERT_TRUE(master.Net().IsMasterClient());
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 60.0));
    ASSERT_EQ(master.Rules()->State().fillerList.size(), 2u);
    EXPECT_AGREE(peers);
    // This room's draw makes a person of the master's the T-Rex at neither link: its leaving would end the
    // match, which another test covers.
    ASSERT_NE(master.Rules()->State().dinoActor, master.Actor());
    h.RunFor(12.0); // the cage opens; everyone is out and hungry
    const game::PlayerList seats = master.Rules()->State().fillerList;

    h.RemovePeer(master);
    std::vector<SimPeer*> rest{peers[1], peers[2]};
    SimPeer* now = nullptr;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            for (SimPeer* p : rest) {
                if (p->Net().IsMasterClient()) now = p;
            }
            return now != nullptr && AllFillersStand(*now, 2);
        },
        5.0));
    // Both fillers carry on, re-created by the new master where they were last seen, and driven by it.
    for (game::CharHandler* c : FillerChars(*now)) {
        EXPECT_TRUE(c->isMine);
        EXPECT_TRUE(c->isRestored);
        EXPECT_TRUE(static_cast<bool>(c->fillerCommand));
    }
    for (SimPeer* p : rest) {
        EXPECT_TRUE(h.RunUntil([&] { return AllFillersStand(*p, 2); }, 2.0)) << p->tag;
        EXPECT_EQ(p->State(), GameState::InGame) << p->tag;
        EXPECT_TRUE(p->record.ends.empty()) << p->tag;
        EXPECT_EQ(Actors(p->Rules()->State().fillerList), Actors(seats)) << p->tag;
    }
    h.RunFor(5.0);
    EXPECT_AGREE(rest);
    // The match goes on to a real end, agreed by both.
    ASSERT_TRUE(
        h.RunUntil([&] { return !rest[0]->record.ends.empty() && !rest[1]->record.ends.empty(); }, 70.0));
    EXPECT_TRUE(IsRealEnd(rest[0]->record.ends[0])) << game::ToName(rest[0]->record.ends[0]);
    EXPECT_AGREE(rest);
}

TEST_P(Fillers, APersonArrivingTakesAFillersSeatBeforeTheMatch) {
    SimOptions o = FourSeats(Options());
    o.gameWaitingTime = 20;
    SimHarness h(o);
    SimPeer& first = *JoinRandom(h, 1)[0];
    ASSERT_TRUE(h.RunUntil([&] { return first.Rules()->State().fillerList.size() == 3; }, 30.0));
    ASSERT_TRUE(h.RunUntil([&] { return first.State() == GameState::WaitingTimer; }, 5.0));
    // A person arrives during the countdown: one filler gives its seat up, the match keeps four seats.
    auto peers = std::vector<SimPeer*>{&first};
    peers.push_back(JoinRandom(h, 1)[0]);
    ASSERT_TRUE(h.RunUntil([&] { return first.Rules()->State().fillerList.size() == 2; }, 5.0));
    ASSERT_TRUE(h.RunUntil([&] { return AllFillersStand(first, 2) && AllFillersStand(*peers[1], 2); }, 3.0));
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 40.0));
    EXPECT_AGREE(peers);
    EXPECT_EQ(first.Rules()->State().startedPlayerCnt, 4);
    EXPECT_EQ(FillerCount(first.Rules()->State().playUserList), 2u);
}

// A listed room is closed while its match runs, so a person arrives mid-match through a room's code: here a
// friend joins a practice match.
TEST_P(Fillers, APersonArrivingDuringAFillerMatchWatchesItAndPlaysTheNextInAFillersSeat) {
    SimOptions o = FourSeats(Options());
    o.gameTime = 30;
    SimHarness h(o);
    SimPeer& first = h.AddPeer();
    ASSERT_TRUE(first.Press("PracticeMatchBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return first.InMatchScene() && first.State() == GameState::InGame; }, 20.0));
    const int32_t fillerDino = first.Rules()->State().dinoActor;

    SimPeer& late = h.AddPeer();
    late.TypeRoomCode(first.Net().Room().name);
    ASSERT_TRUE(late.Press("JoinPrivateRoomBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return late.InMatchScene() && late.record.permissionRevoke > 0; }, 10.0));
    h.RunFor(2.0);
    // It watches: no character, and the match's lists as the player sees them, fillers included.
    EXPECT_EQ(late.Rules()->MyChar(), nullptr);
    EXPECT_EQ(Actors(late.Rules()->State().fillerList), Actors(first.Rules()->State().fillerList));
    EXPECT_EQ(Actors(late.Rules()->State().humanPlayerList), Actors(first.Rules()->State().humanPlayerList));
    EXPECT_EQ(late.Rules()->State().dinoActor, fillerDino);
    EXPECT_EQ(FillerChars(late).size(), 3u);
    // Nobody is displaced mid-match: the fillers keep their seats to the end.
    EXPECT_EQ(first.Rules()->State().fillerList.size(), 3u);
    EXPECT_TRUE(first.record.ends.empty());

    // The next match: the friend plays, and one filler has made way for it.
    std::vector<SimPeer*> peers{&first, &late};
    ASSERT_TRUE(h.RunUntil([&] { return !first.record.ends.empty(); }, 40.0));
    ASSERT_TRUE(h.RunUntil([&] { return first.State() == GameState::Ready; }, 15.0));
    ASSERT_TRUE(first.Press("ResultRestartBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return late.Rules()->MyChar() != nullptr; }, 15.0));
    // What each raised is compared from here on: the watcher's own view of the last match differs.
    for (SimPeer* p : peers)
        p->record = MatchRecord{};
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 30.0));
    EXPECT_EQ(first.Rules()->State().fillerList.size(), 2u);
    EXPECT_EQ(first.Rules()->State().startedPlayerCnt, 4);
    EXPECT_AGREE(peers);
    h.RunFor(5.0);
    EXPECT_AGREE(peers);
}

TEST_P(Fillers, APracticeMatchFromTheLobbyIsAPrivateRoomWithFillersOnlyAndPlaysAgain) {
    SimOptions o = FourSeats(Options());
    o.gameTime = 30;
    SimHarness h(o);
    SimPeer& me = h.AddPeer();
    ASSERT_TRUE(me.Press("PracticeMatchBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return me.InMatchScene() && me.State() == GameState::Ready; }, 10.0));
    EXPECT_FALSE(me.Net().Room().isVisible);
    // Three fillers at once, and the match starts by itself without the start button.
    ASSERT_TRUE(h.RunUntil([&] { return AllFillersStand(me, 3); }, 3.0));
    ASSERT_TRUE(h.RunUntil([&] { return me.State() == GameState::InGame; }, 15.0));
    EXPECT_EQ(me.Rules()->State().startedPlayerCnt, 4);
    // This peer owns the fillers' characters, yet only the person's own is "mine" on the minimap.
    std::vector<game::MinimapIcon> icons;
    game::CollectMinimapIcons(*me.Rules(), 9.0f, icons);
    EXPECT_EQ(icons.size(), 4u);
    EXPECT_EQ(std::count_if(icons.begin(), icons.end(),
                            [](const game::MinimapIcon& i) { return i.kind == game::MinimapIconKind::Mine; }),
              1);
    // The floating notices are the person's own: a filler eating on this peer tells the screen nothing.
    int notices = 0;
    auto noticeSub = me.Rules()->OnShowMDNotice.Subscribe([&](const std::string&) { ++notices; });
    for (game::CharHandler* filler : FillerChars(me)) {
        if (!filler->IsHuman()) continue;
        filler->SetHp(50.0f);
        filler->EatFood(game::ItemType::Food_Meat, 25.0f);
        EXPECT_FLOAT_EQ(filler->Hp(), 75.0f) << "it still eats";
    }
    EXPECT_EQ(notices, 0);
    if (game::CharHandler* mine = me.Rules()->MyChar(); mine->IsHuman()) {
        mine->EatFood(game::ItemType::Food_Meat, 25.0f);
        EXPECT_EQ(notices, 1);
    }
    noticeSub.Reset();
    ASSERT_TRUE(h.RunUntil([&] { return !me.record.ends.empty(); }, 45.0));
    EXPECT_TRUE(IsRealEnd(me.record.ends[0])) << game::ToName(me.record.ends[0]);
    ASSERT_EQ(me.record.rewards.size(), 1u);
    // Practice pays as a private match of four: each filler counts as a player.
    EXPECT_EQ(me.record.rewards[0].startedPlayerCnt, 4);
    // The room starts over and waits on the result panel until the player asks for the next match.
    ASSERT_TRUE(h.RunUntil([&] { return me.State() == GameState::Ready; }, 15.0));
    const auto resultShown = [&] {
        const engine::GameObject* layer = me.World().Find("GameResultLayer");
        return layer != nullptr && layer->ActiveSelf();
    };
    EXPECT_TRUE(resultShown());
    h.RunFor(5.0);
    EXPECT_EQ(me.State(), GameState::Ready) << "no next match without the player";
    ASSERT_TRUE(me.Press("ResultRestartBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return me.State() == GameState::InGame; }, 20.0));
    EXPECT_FALSE(resultShown());
    EXPECT_EQ(me.Rules()->State().fillerList.size(), 3u);
    EXPECT_TRUE(AllFillersStand(me, 3) || me.Rules()->DinoChar() != nullptr);
}

// A private room that is no practice match never gets fillers.
TEST(FillersPrivate, APrivateRoomWaitsForPeople) {
    SimHarness h(FourSeats({}));
    SimPeer& me = h.AddPeer();
    ASSERT_TRUE(me.Press("CreatePrivateRoomBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return me.InMatchScene() && me.State() == GameState::Ready; }, 10.0));
    h.RunFor(30.0);
    EXPECT_TRUE(me.Rules()->State().fillerList.empty());
    EXPECT_EQ(me.State(), GameState::Ready);
}

MOORWAKE_SIM_LINKS(Fillers);

} // namespace
} // namespace moorwake::sim
