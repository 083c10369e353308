// Clip sampling, cross-fades, bone positions and the character animator's triggers on a two-bone rig.
#include "engine/anim/AnimPlayer.h"
#include "engine/anim/CharacterAnimator.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <memory>

using namespace moorwake::engine::anim;

namespace {
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// glm::angle gives no sign, so the sign comes from the axis: -18 degrees reads as 18 about -y and
// is turned back to -18. The identity rotation yields 0, since its axis has no negative y.
float YawOf(const BoneTransform& t) {
    return glm::degrees(glm::angle(t.rotation)) * (glm::axis(t.rotation).y < 0.0f ? -1.0f : 1.0f);
}

// A root with an arm one unit along +x; clips turn the root about y.
std::shared_ptr<Rig> TwoBoneRig() {
    auto rig = std::make_shared<Rig>();
    Bone root{"root", -1, {}, glm::mat4(1.0f)};
    Bone arm{"arm", 0, {}, glm::mat4(1.0f)};
    arm.rest.translation = glm::vec3(1, 0, 0);
    rig->skeleton = Skeleton({root, arm});
    auto turn = [](const char* name, bool loop, float from, float to) {
        AnimClip clip{name, 1.0f, loop, {}};
        // Only bone 0 is keyed, at 0 s and 1 s, so the yaw at time t is from + (to - from) * t;
        // attack at 0.7 s gives 42 degrees. The arm has no track and must come through sampling
        // unchanged.
        clip.tracks.push_back(BoneTrack{0, {0.0f, 1.0f}, {Yaw(from), Yaw(to)}, {}});
        return clip;
    };
    // The animator tests reach these clips through triggers and IsMove, so the names matter.
    // Standup starts at the -90 degrees where death ends.
    rig->clips = {turn("idle", true, 0, 0), turn("walk", true, 0, 90), turn("attack", false, 0, 60),
                  turn("death", false, 0, -90), turn("standup", false, -90, 0)};
    return rig;
}
} // namespace

TEST(AnimClipTest, SamplesBetweenKeysWrapsLoopsAndHoldsOneShots) {
    const auto rig = TwoBoneRig();
    struct Case {
        const char* clip;
        float time;
        float yaw;
    };
    // Walk loops, so 1.25 s wraps to 0.25 s and 90 * 0.25 = 22.5. Attack is a one-shot: times past
    // the end hold the last key (60) and negative times hold the first (0).
    for (const Case& c : {Case{"walk", 0.5f, 45.0f}, Case{"walk", 1.25f, 22.5f}, Case{"attack", 0.5f, 30.0f},
                          Case{"attack", 3.0f, 60.0f}, Case{"attack", -1.0f, 0.0f}}) {
        // Sampling writes over a pose that already holds the rest values; the arm check below
        // depends on starting from them.
        Pose pose = RestPose(rig->skeleton);
        SampleClip(rig->clips[static_cast<size_t>(rig->FindClip(c.clip))], c.time, pose);
        EXPECT_NEAR(YawOf(pose[0]), c.yaw, 0.01f) << c.clip << " at " << c.time;
        EXPECT_EQ(pose[1].translation, glm::vec3(1, 0, 0)) << "an untracked bone keeps its rest pose";
    }
}

TEST(AnimClipTest, SkeletonRejectsAParentAfterItsChild) {
    // Bone 0 names bone 1 as its parent, but a parent must stand earlier in the list than its
    // children.
    EXPECT_THROW(Skeleton({Bone{"a", 1, {}, glm::mat4(1.0f)}, Bone{"b", -1, {}, glm::mat4(1.0f)}}),
                 std::invalid_argument);
}

TEST(AnimPlayerTest, CrossFadeBlendsFromTheOldClipToTheNew) {
    AnimPlayer player(TwoBoneRig());
    player.Play("attack", 0.0f);
    player.Update(0.5f); // attack holds the root at 30 degrees
    player.Play("death", 0.4f);
    player.Update(0.2f); // halfway through the fade: attack at 0.7 s (42°), death at 0.2 s (-18°)
    EXPECT_NEAR(player.FadeWeight(), 0.5f, 1e-4f);
    // Both turns are about y, so the even blend is their mean, 12 degrees. The old clip keeps
    // running during the fade; frozen at 30 degrees it would give 6 instead.
    EXPECT_NEAR(YawOf(player.CurrentPose()[0]), (42.0f - 18.0f) / 2.0f, 0.05f);
    player.Update(0.3f); // the fade is over: death alone, at 0.5 s
    EXPECT_NEAR(YawOf(player.CurrentPose()[0]), -45.0f, 0.05f);
    EXPECT_EQ(player.Current(), "death");
    // Play throws on an unknown clip name, whereas the animator's SetTrigger ignores a trigger
    // that has no clip.
    EXPECT_THROW(player.Play("swim", 0.1f), std::invalid_argument);
}

TEST(AnimPlayerTest, BonePositionFollowsTheParentsTurn) {
    AnimPlayer player(TwoBoneRig());
    player.Play("walk", 0.0f);
    // Stops just short of 1 s because walk loops: at exactly 1 s it would wrap to yaw 0 and the
    // arm would be back on +x.
    player.Update(1.0f - 1e-4f); // root turned 90°: the arm's +x offset now points along -z
    const glm::vec3 arm = player.BonePosition("arm");
    EXPECT_NEAR(arm.x, 0.0f, 0.01f);
    EXPECT_NEAR(arm.z, -1.0f, 0.01f);
    EXPECT_THROW(static_cast<void>(player.BonePosition("tail")), std::invalid_argument);
}

TEST(CharacterAnimatorTest, TriggersPlayOnceThenLocomotionReturns) {
    CharacterAnimator animator(TwoBoneRig());
    EXPECT_EQ(animator.Player().Current(), "idle");
    animator.SetBool("IsMove", true);
    EXPECT_EQ(animator.Player().Current(), "walk");
    animator.SetTrigger("Attack");
    EXPECT_EQ(animator.Player().Current(), "attack");
    animator.SetTrigger("Emote_Dance"); // no clip in this rig: ignored
    EXPECT_EQ(animator.Player().Current(), "attack");
    // Attack lasts 1 s, so 1.1 s takes it past its end. IsMove is still set, so the animator
    // returns to walk and not to idle.
    animator.Update(1.1f);
    EXPECT_EQ(animator.Player().Current(), "walk");
}

TEST(CharacterAnimatorTest, DeathHoldsUntilStandUp) {
    CharacterAnimator animator(TwoBoneRig());
    animator.SetTrigger("Death");
    animator.Update(5.0f);
    EXPECT_EQ(animator.Player().Current(), "death");
    // Neither call may break the death pose, yet IsMove is still remembered: it is why walk, not
    // idle, follows standup at the end.
    animator.SetTrigger("Attack");
    animator.SetBool("IsMove", true);
    EXPECT_EQ(animator.Player().Current(), "death");
    animator.SetTrigger("StandUp");
    EXPECT_EQ(animator.Player().Current(), "standup");
    animator.Update(1.1f);
    EXPECT_EQ(animator.Player().Current(), "walk");
}

TEST(CharacterAnimatorTest, TheDanceFollowsRandIdxAndFallsBackToTheFirst) {
    auto rig = TwoBoneRig();
    for (const char* name : {"emote_dance", "emote_dance_3"})
        rig->clips.push_back(AnimClip{name, 1.0f, false, {}});
    CharacterAnimator animator(rig);
    const std::pair<int32_t, const char*> cases[] = {
        {0, "emote_dance"}, {3, "emote_dance_3"}, {4, "emote_dance"}, {-1, "emote_dance"}};
    for (const auto& [index, clip] : cases) {
        animator.SetInteger("RandIdx", index);
        animator.SetTrigger("Emote_Dance");
        EXPECT_EQ(animator.Player().Current(), clip) << "RandIdx " << index;
    }
}

TEST(CharacterAnimatorTest, StandingStillPlaysTheIdleVariationNowAndThen) {
    auto rig = TwoBoneRig();
    rig->clips.push_back(AnimClip{"idle_look", 1.0f, false, {}});
    CharacterAnimator animator(rig, 7);
    float waited = 0.0f;
    while (animator.Player().Current() == "idle" && waited < 20.0f) {
        animator.Update(0.1f);
        waited += 0.1f;
    }
    EXPECT_EQ(animator.Player().Current(), "idle_look");
    EXPECT_GE(waited, CharacterAnimator::IDLE_VARIANT_MIN - 0.2f);
    EXPECT_LE(waited, CharacterAnimator::IDLE_VARIANT_MIN + CharacterAnimator::IDLE_VARIANT_SPREAD + 0.2f);
    animator.Update(1.1f);
    EXPECT_EQ(animator.Player().Current(), "idle") << "once, then the idle again";

    // Walking resets the wait: a character that keeps moving never looks around.
    CharacterAnimator walker(rig, 7);
    walker.SetBool("IsMove", true);
    for (int i = 0; i < 200; ++i)
        walker.Update(0.1f);
    EXPECT_EQ(walker.Player().Current(), "walk");
}
