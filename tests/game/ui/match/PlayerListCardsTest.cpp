// The player list's cards as values: pooling, the icons' places and sizes, sorting by the room's order.
#include "game/ui/match/PlayerListCards.h"

#include <gtest/gtest.h>

using namespace moorwake::game;

namespace {
std::vector<int32_t> ShownActors(const PlayerListCards& cards) {
    std::vector<int32_t> out;
    for (const PlayerProfile* p : cards.Shown())
        out.push_back(p->actor);
    return out;
}

PlayerListCards WithPlayers(std::initializer_list<int32_t> actors) {
    PlayerListCards cards;
    for (int32_t a : actors)
        cards.CreateProfile(a, "p" + std::to_string(a));
    return cards;
}
} // namespace

TEST(PlayerListCardsTest, TheTRexGoesFirstASpectatorLastAndHumansAndTheDeadKeepTheirPlace) {
    PlayerListCards cards = WithPlayers({1, 2, 3, 4});
    EXPECT_EQ(ShownActors(cards), (std::vector<int32_t>{1, 2, 3, 4}));
    for (int32_t a : {1, 2, 3, 4})
        cards.UpdateProfileIcon(a, SpriteType::Icon_Profile_Human);
    cards.UpdateProfileIcon(3, SpriteType::Icon_Profile_Dino);
    EXPECT_EQ(ShownActors(cards), (std::vector<int32_t>{3, 1, 2, 4}));
    cards.UpdateProfileIcon(2, SpriteType::Icon_Profile_RIP);
    EXPECT_EQ(ShownActors(cards), (std::vector<int32_t>{3, 1, 2, 4}));
    EXPECT_EQ(cards.Find(2)->iconImg, SpriteType::Icon_Profile_RIP);
    EXPECT_EQ(cards.Find(2)->iconSize, PlayerProfile::icon_originSize);

    cards.UpdateProfileIcon(1, SpriteType::Icon_Profile_Spectator);
    EXPECT_EQ(ShownActors(cards), (std::vector<int32_t>{3, 2, 4, 1}));
    EXPECT_EQ(cards.Find(1)->iconSize, PlayerProfile::icon_spectatorSize);
    EXPECT_EQ(cards.Find(1)->iconSize, (moorwake::engine::Vec2{175.0f, 80.0f}));

    // A player without a card changes nothing.
    cards.UpdateProfileIcon(9, SpriteType::Icon_Profile_Dino);
    EXPECT_EQ(ShownActors(cards), (std::vector<int32_t>{3, 2, 4, 1}));
}

TEST(PlayerListCardsTest, ALeaverFreesItsCardForTheNextArrivalAndEightCardsAreTheMost) {
    PlayerListCards cards = WithPlayers({1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_FALSE(cards.CreateProfile(9, "late"));
    EXPECT_EQ(cards.Find(9), nullptr);
    EXPECT_FALSE(cards.CreateProfile(4, "again")) << "one card per player";

    const PlayerProfile* leaverCard = cards.Find(4);
    cards.UpdateProfileIcon(4, SpriteType::Icon_Profile_RIP);
    cards.RemoveProfile(4);
    EXPECT_EQ(cards.Find(4), nullptr);
    ASSERT_TRUE(cards.CreateProfile(9, "late"));
    const PlayerProfile* arrival = cards.Find(9);
    EXPECT_EQ(arrival, leaverCard);
    EXPECT_EQ(arrival->nicknameTxt, "late");
    EXPECT_EQ(arrival->iconImg, SpriteType::Icon_Profile_Spectator);
    // A new arrival watches: it is shown last.
    EXPECT_EQ(ShownActors(cards).back(), 9);
}

TEST(PlayerListCardsTest, SortingFollowsTheRoomOrderAndAResetMakesEveryoneASpectator) {
    PlayerListCards cards = WithPlayers({5, 2, 7});
    cards.UpdateProfileIcon(7, SpriteType::Icon_Profile_Dino);
    cards.UpdateProfileIcon(5, SpriteType::Icon_Profile_Human);
    cards.Sort({2, 5, 11, 7}); // 11 has no card
    EXPECT_EQ(ShownActors(cards), (std::vector<int32_t>{2, 5, 7}));

    cards.ResetIcons();
    cards.Sort({2, 5, 7});
    EXPECT_EQ(ShownActors(cards), (std::vector<int32_t>{2, 5, 7}));
    for (const PlayerProfile* p : cards.Shown()) {
        EXPECT_EQ(p->iconImg, SpriteType::Icon_Profile_Spectator);
        EXPECT_EQ(p->iconSize, PlayerProfile::icon_spectatorSize);
    }
}

TEST(PlayerListCardsTest, ACharacterShowsAsWhatItIs) {
    EXPECT_EQ(ProfileIconOf(true, false), SpriteType::Icon_Profile_Human);
    EXPECT_EQ(ProfileIconOf(false, false), SpriteType::Icon_Profile_Dino);
    EXPECT_EQ(ProfileIconOf(true, true), SpriteType::Icon_Profile_RIP);
}
