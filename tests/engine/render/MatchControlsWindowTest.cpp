// A windowed client's keys drive its own character in a real match: W walks it along its view, Space asks
// for an attack, and the follow camera looks along the character's view.
#include "../../sim/SimConditions.h"
#include "../../window/WindowDriver.h"

#include "MatchView.h"
#include "engine/input/ScriptedInput.h"
#include "game/character/CharMotion.h"
#include "game/ui/match/AttackButton.h"
#include "game/view/MatchControls.h"

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace moorwake;

TEST(MatchControlsWindowTest, HeldKeysMoveTheLocalCharacterAndSpaceAsksForAnAttack) {
    sim::SimOptions options;
    options.gameWaitingTime = 1;
    sim::SimHarness h(options);
    auto peers = sim::JoinRandom(h, 2);
    ASSERT_TRUE(h.RunUntil([&] { return sim::AllIn(peers, game::GameState::InGame); }, 30.0));
    // The human: the T-Rex waits in its cage at the start.
    sim::SimPeer* human = sim::HumanPeer(peers);
    ASSERT_NE(human, nullptr);
    sim::SimPeer& me = *human;
    game::CharHandler& character = *me.Rules()->MyChar();

    testkit::WindowDriver ui([&] { h.Step(); });
    std::string why;
    if (!ui.Open(me.World(), 480, 270, &why)) GTEST_SKIP() << "no video here: " << why;
    engine::Window* window = &ui.Window();
    apps::MatchView view(me.World(), *window, MOORWAKE_ART_DIR, MOORWAKE_MAP_FILE);
    // Input sources hook the frame before the controls that read them, as the window does.
    engine::ScriptedInput keys(me.World());
    game::MatchControls controls(me.World(), window->Tree());
    ASSERT_NE(controls.Controls(), nullptr) << "the match was already open";

    // Standing: nothing moves it.
    h.RunFor(0.3);

    // A right-button drag turns the view, and the follow camera with it, while the body stands as it was.
    const float yawBefore = character.Rig().yaw;
    keys.MouseDown(engine::MouseButton::Right, {1500.0f, 400.0f});
    for (int frame = 0; frame < 10; ++frame) {
        keys.MouseMotion({40.0f, 0.0f});
        h.Step();
    }
    keys.MouseUp(engine::MouseButton::Right, {1500.0f, 400.0f});
    h.Step();
    ASSERT_GT(std::abs(std::remainder(character.Rig().yaw - yawBefore, 360.0f)), 10.0f);
    const auto flatCamera = [&] {
        const glm::vec3 f = glm::vec3(view.LastFrame().cameras[1].rotation * glm::vec3(0, 0, 1));
        return glm::normalize(f * glm::vec3(1, 0, 1));
    };
    EXPECT_GT(glm::dot(flatCamera(), game::ForwardOf(character.Rig().yaw)), 0.99f);

    const engine::Vec3 start = character.transform().Position();
    const engine::Vec3 forward = game::ForwardOf(character.Rig().yaw);
    EXPECT_EQ(controls.LastHanded().move, engine::Vec2(0.0f, 0.0f));

    keys.KeyDown(engine::Key::W);
    h.RunFor(1.0);
    const engine::Vec3 walked = character.transform().Position() - start;
    EXPECT_GT(glm::dot(walked, forward), 1.0f) << "a second of W walks along the view";
    EXPECT_LT(std::abs(glm::dot(walked, glm::vec3(forward.z, 0.0f, -forward.x))), 0.5f);
    keys.KeyUp(engine::Key::W);
    h.RunFor(0.5);
    const engine::Vec3 stopped = character.transform().Position();
    h.RunFor(0.3);
    EXPECT_LT(glm::distance(character.transform().Position(), stopped), 0.05f) << "letting go stops it";

    // A press reaches the character once, even from a frame that runs no fixed step.
    EXPECT_FALSE(controls.LastHanded().attack);
    // A human's attack button opens after one cool-down.
    const game::AttackButton& attackButton = *controls.Controls()->attackBtn;
    ASSERT_TRUE(h.RunUntil([&] { return attackButton.IsPrepared(); }, attackButton.Cooltime() + 2.0));
    keys.KeyDown(engine::Key::Space);
    int attacksAsked = 0;
    for (int frame = 0; frame < 30; ++frame) {
        h.Step();
        attacksAsked += controls.LastHanded().attack ? 1 : 0;
    }
    EXPECT_EQ(attacksAsked, 1) << "Space presses the attack button for the character";
}
