// A joiner left alone in a private room: its creator quits while the joiner watches the creator's match.
// The joiner becomes the master, is let into play at once, and the room's start button says whether a
// match can start (alone it cannot: the button shows but cannot be pressed until a second player is in).
#include "SimConditions.h"

namespace moorwake::sim {
namespace {

class LoneJoiner : public SimTest {};

TEST_P(LoneJoiner, BecomesTheMasterOfAPrivateRoomAndCanStartOnceSomeoneJoins) {
    SimOptions o = Options();
    o.gameTime = 60;
    SimHarness h(o);
    SimPeer& creator = h.AddPeer();
    ASSERT_TRUE(creator.Press("PracticeMatchBtn"));
    ASSERT_TRUE(
        h.RunUntil([&] { return creator.InMatchScene() && creator.State() == GameState::InGame; }, 20.0));
    SimPeer& joiner = h.AddPeer();
    const std::string room = creator.Net().Room().name;
    joiner.TypeRoomCode(room);
    ASSERT_TRUE(joiner.Press("JoinPrivateRoomBtn"));
    ASSERT_TRUE(
        h.RunUntil([&] { return joiner.InMatchScene() && joiner.record.permissionRevoke > 0; }, 10.0));
    h.RunFor(1.0);
    ASSERT_EQ(joiner.Rules()->MyChar(), nullptr) << "it watches the creator's match";

    h.RemovePeer(creator);
    ASSERT_TRUE(h.RunUntil([&] { return joiner.Net().IsMasterClient(); }, 3.0));
    // The match it watched is over for it; it is let into play in the room it now runs.
    ASSERT_TRUE(
        h.RunUntil([&] { return joiner.State() == GameState::Ready && joiner.Rules()->MyChar(); }, 10.0))
        << game::ToName(joiner.State());
    // The start button shows, and tells it that one player cannot start a match: it cannot be pressed.
    EXPECT_TRUE(
        h.RunUntil([&] { return joiner.Mgr()->StartBtnActive() && !joiner.Mgr()->StartBtnEnabled(); }, 2.0));
    EXPECT_TRUE(joiner.Rules()->State().fillerList.empty()) << "the creator's fillers left with it";
    h.RunFor(1.0);
    EXPECT_FALSE(joiner.Mgr()->StartBtnEnabled());

    SimPeer& friendPeer = h.AddPeer();
    friendPeer.TypeRoomCode(room);
    ASSERT_TRUE(friendPeer.Press("JoinPrivateRoomBtn"));
    std::vector<SimPeer*> peers{&joiner, &friendPeer};
    ASSERT_TRUE(
        h.RunUntil([&] { return AllIn(peers, GameState::Ready) && joiner.Mgr()->StartBtnEnabled(); }, 10.0));
    ASSERT_TRUE(joiner.Press("StartGameBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 15.0));
    EXPECT_AGREE(peers);
}

MOORWAKE_SIM_LINKS(LoneJoiner);

} // namespace
} // namespace moorwake::sim
