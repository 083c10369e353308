// The aiming mark follows the attack button's ready state, until the local player turns out to be the T-Rex.
#include "HudFixture.h"

#include "game/ui/match/AimingMark.h"
#include "game/ui/match/AttackButton.h"

using namespace moorwake;
using namespace moorwake::game;

namespace {
struct AimRig : game::testing::HudRig {
    AimRig() : HudRig("aiming-mark") {
        mark = World().FindComponent<AimingMark>();
        attack = &World().CreateObject("AttackBtn").AddComponent<AttackButton>();
    }
    AimingMark* mark = nullptr;
    AttackButton* attack = nullptr;
};
} // namespace

TEST(AimingMarkTest, ShownWhileTheAttackIsReadyAndGoneForGoodOnceThePlayerIsTheTRex) {
    AimRig rig;
    ASSERT_NE(rig.mark, nullptr);
    EXPECT_FALSE(rig.mark->Following()) << "no controls yet";
    EXPECT_FALSE(rig.Shown("AimingImg"));

    rig.attack->SetActiveButton();
    rig.mark->Listen(*rig.attack);
    EXPECT_TRUE(rig.Shown("AimingImg")) << "controls handed in later take the button's state at once";
    rig.attack->SetDisableButton();
    EXPECT_FALSE(rig.Shown("AimingImg"));

    // A human keeps the mark.
    rig.gh->OnSetDinoComplete.Invoke(false);
    rig.attack->SetActiveButton();
    EXPECT_TRUE(rig.Shown("AimingImg"));

    // The T-Rex's peer stops following; a later match in the same room does not bring it back.
    rig.attack->SetDisableButton();
    rig.gh->OnSetDinoComplete.Invoke(true);
    EXPECT_FALSE(rig.mark->Following());
    rig.attack->SetActiveButton();
    EXPECT_FALSE(rig.Shown("AimingImg"));
    rig.mark->Listen(*rig.attack);
    rig.gh->OnSetDinoComplete.Invoke(false);
    rig.attack->SetDisableButton();
    rig.attack->SetActiveButton();
    EXPECT_FALSE(rig.Shown("AimingImg"));
}

TEST(AimingMarkTest, TheScenesAttackButtonIsTakenOnTheFirstFrame) {
    game::testing::HudRig rig("aiming-mark-scene");
    // The rig's screen started without a button; a second screen built with one takes it.
    auto& attack = rig.World().CreateObject("AttackBtn2").AddComponent<AttackButton>();
    attack.SetActiveButton();
    BuildMatchHud(rig.World(), *rig.gh, {});
    rig.World().Step(game::testing::HudRig::FRAME);
    int following = 0;
    for (engine::GameObject* obj : rig.World().Objects()) {
        if (auto* m = obj->GetComponent<AimingMark>()) following += m->Following() ? 1 : 0;
    }
    EXPECT_EQ(following, 1);
}
