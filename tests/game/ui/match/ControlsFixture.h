// A match overlay with the controls and no character: scripted hands on a manual clock.
#pragma once

#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "game/ui/match/AttackButton.h"
#include "game/ui/match/InputManager.h"
#include "game/ui/match/SkillButton.h"

#include <gtest/gtest.h>

namespace moorwake::game::testing {

// Canvas points inside each area of the default layout on a 1920x1080 screen.
inline const engine::Vec2 MOVE_AREA{400.0f, 400.0f};
inline const engine::Vec2 PINCH_AREA{960.0f, 540.0f};
inline const engine::Vec2 SIGHT_AREA{1500.0f, 400.0f};
// The length of one step in seconds, so Frame(60) moves the world on by one second.
constexpr float FRAME = 1.0f / 60.0f;

// Each member's initialiser uses the ones above it: the world comes first, then the on-screen
// buttons made in it, then the components that refer to those buttons. Reordering them would read
// references not yet bound. It is kept apart from gtest so that one test can build two rigs side
// by side.
struct ControlsRig {
    engine::World world{
        engine::WorldOptions{.name = "controls", .clock = std::make_unique<engine::ManualClock>()}};
    engine::ScriptedInput hands{world};
    engine::Button& attackOnScreen = world.CreateObject("AttackBtn").AddComponent<engine::Button>();
    engine::Button& skillOnScreen = world.CreateObject("SkillBtn").AddComponent<engine::Button>();
    engine::Button& smile = world.CreateObject("SmileBtn").AddComponent<engine::Button>();
    engine::Button& dance = world.CreateObject("DanceBtn").AddComponent<engine::Button>();
    AttackButton& attack = attackOnScreen.gameObject().AddComponentWith<AttackButton>(
        [this](AttackButton& b) { b.button = attackOnScreen.SelfRef<engine::Button>(); });
    SkillButton& skill = skillOnScreen.gameObject().AddComponentWith<SkillButton>(
        [this](SkillButton& b) { b.button = skillOnScreen.SelfRef<engine::Button>(); });
    // Declared last because its lambda takes references from attack, skill, smile and dance, which
    // must all exist by then.
    InputManager& controls =
        world.CreateObject("InputManager").AddComponentWith<InputManager>([this](InputManager& m) {
            m.attackBtn = attack.SelfRef<AttackButton>();
            m.skillBtn = skill.SelfRef<SkillButton>();
            m.emoji_smileBtn = smile.SelfRef<engine::Button>();
            m.emoji_danceBtn = dance.SelfRef<engine::Button>();
        });

    // Steps the world one frame at a time. A press lasts one frame in the command, so step once
    // and read Command() before stepping again.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(FRAME);
    }
    const CharCommand& Command() const { return controls.Command(); }
};

// gtest makes a new fixture object for each test, so no key, touch or cool-down carries over
// between tests.
struct ControlsFixture : ControlsRig, ::testing::Test {};

// Two commands agree up to float rounding.
inline void ExpectSameCommand(const CharCommand& a, const CharCommand& b) {
    EXPECT_NEAR(a.move.x, b.move.x, 1e-5f);
    EXPECT_NEAR(a.move.y, b.move.y, 1e-5f);
    EXPECT_EQ(a.run, b.run);
    EXPECT_EQ(a.stop, b.stop);
    // Angles get a wider tolerance than the move, as their numbers are larger: a 16-unit drag
    // already gives 3.0.
    EXPECT_NEAR(a.sightYaw, b.sightYaw, 1e-4f);
    EXPECT_NEAR(a.sightPitch, b.sightPitch, 1e-4f);
    EXPECT_NEAR(a.pinch, b.pinch, 1e-5f);
    EXPECT_EQ(a.attack, b.attack);
    EXPECT_EQ(a.skill, b.skill);
    EXPECT_EQ(a.emote, b.emote);
}

} // namespace moorwake::game::testing
