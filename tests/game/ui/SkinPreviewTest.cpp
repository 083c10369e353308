// The preview characters' idle emotes on their real-time schedule, and a finger turning a card's character,
// as lobby state without a window.
#include "ShopFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollList.h"
#include "game/ui/lobby/SkinPreviewCard.h"
#include "game/ui/lobby/SkinPreviewMotion.h"

#include <vector>

using namespace moorwake;
using game::SkinPreviewMotion;

namespace {
struct Change {
    double at;
    bool emoting;
};
} // namespace

TEST(SkinPreview, IdleEmotesBeginAfterARestLastTheirSpanAndRepeatEveryTenToFifteenSeconds) {
    testkit::ShopClient shop;
    ASSERT_TRUE(shop.ToLobby());
    const double start = shop.World().GetTime().unscaledTime;
    std::vector<std::vector<Change>> seen(3);
    std::vector<SkinPreviewMotion*> motions;
    for (int i = 0; i < 3; ++i)
        motions.push_back(&shop.Get<SkinPreviewMotion>("SampleSkinChar" + std::to_string(i)));
    for (int frame = 0; frame < 60 * 36; ++frame) {
        shop.Frames(1);
        for (size_t i = 0; i < motions.size(); ++i) {
            const bool emoting = motions[i]->Emoting();
            if (seen[i].empty() ? emoting : seen[i].back().emoting != emoting)
                seen[i].push_back({shop.World().GetTime().unscaledTime - start, emoting});
        }
    }
    const double frameSlack = 0.1; // the lobby's first frames and one frame either side
    for (const auto& changes : seen) {
        // First emote after 3 to 8 s, for 1 to 2 s, then 10 to 15 s of rest, an emote of 1.5 to 2 s, rest.
        ASSERT_GE(changes.size(), 4U);
        EXPECT_TRUE(changes[0].emoting);
        EXPECT_GE(changes[0].at, 3.0 - frameSlack);
        EXPECT_LE(changes[0].at, 8.0 + frameSlack);
        EXPECT_NEAR(changes[1].at - changes[0].at, 1.5, 0.5 + frameSlack);
        EXPECT_NEAR(changes[2].at - changes[1].at, 12.5, 2.5 + frameSlack);
        EXPECT_NEAR(changes[3].at - changes[2].at, 1.75, 0.25 + frameSlack);
    }
    EXPECT_FALSE(seen[0][0].at == seen[1][0].at && seen[1][0].at == seen[2][0].at)
        << "the characters do not all emote in step";
    EXPECT_EQ(motions[0]->randIdx, 0);
    EXPECT_EQ(motions[0]->emotesBegun, motions[0]->emotesEnded + (motions[0]->Emoting() ? 1 : 0));
}

TEST(SkinPreview, ASidewaysDragTurnsTheCardsCharacterAndAnUpwardOneScrollsTheList) {
    testkit::ShopClient shop;
    ASSERT_TRUE(shop.ToLobby());
    ASSERT_TRUE(shop.Press("SkinBtn"));
    shop.Frames(20);
    engine::UiTree tree;
    tree.Rebuild(shop.World(), {1920, 1080});
    auto& card = shop.Get<game::SkinPreviewCard>("SkinSlot1Preview");
    SkinPreviewMotion* motion = card.Followed();
    ASSERT_NE(motion, nullptr);
    const engine::UiElement* e = tree.Find(card.gameObject());
    ASSERT_NE(e, nullptr);
    const engine::Vec2 centre(e->area.x + e->area.width * 0.5f, e->area.y + e->area.height * 0.5f);
    auto& list = shop.Get<engine::ScrollList>("SkinList");

    // One degree per canvas unit from where the finger went down, from straight ahead.
    engine::PointerInput pointer;
    pointer.Down(1, centre, tree);
    pointer.Move(1, centre + engine::Vec2(30.0f, 2.0f), tree);
    EXPECT_NEAR(motion->yaw, 30.0f, 1e-3f);
    pointer.Move(1, centre + engine::Vec2(75.0f, 4.0f), tree);
    EXPECT_NEAR(motion->yaw, 75.0f, 1e-3f);
    EXPECT_TRUE(pointer.Up(1, centre + engine::Vec2(75.0f, 4.0f), tree));
    // A second drag measures from its own start again: the character turns from straight ahead.
    pointer.Down(1, centre, tree);
    pointer.Move(1, centre + engine::Vec2(-40.0f, 0.0f), tree);
    EXPECT_NEAR(motion->yaw, -40.0f, 1e-3f);
    pointer.Up(1, centre + engine::Vec2(-40.0f, 0.0f), tree);
    EXPECT_FLOAT_EQ(list.Offset(), 0.0f) << "turning does not scroll";

    // Up first: the list scrolls and the character stays as it was.
    pointer.Down(2, centre, tree);
    pointer.Move(2, centre + engine::Vec2(4.0f, 60.0f), tree);
    pointer.Move(2, centre + engine::Vec2(40.0f, 120.0f), tree);
    pointer.Up(2, centre + engine::Vec2(40.0f, 120.0f), tree);
    EXPECT_GT(list.Offset(), 0.0f);
    EXPECT_NEAR(motion->yaw, -40.0f, 1e-3f);

    // The card shows its slot's part of the shared picture: the middle third of the top band.
    const auto& picture = shop.Get<engine::RawImage>("SkinSlot1PreviewPicture");
    EXPECT_EQ(picture.source, game::SKIN_PREVIEW_PICTURE);
    EXPECT_FLOAT_EQ(picture.x, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(picture.y, 0.75f);
    EXPECT_FLOAT_EQ(picture.height, 0.25f);
}
