// Builds the match's controls when the "Game" scene opens and hands their command to the local character.
#include "MatchControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharHandler.h"
#include "game/match/GameHandler.h"
#include "game/ui/match/AttackButton.h"
#include "game/ui/match/SkillButton.h"

#include <algorithm>

namespace moorwake::apps {

MatchControls::MatchControls(engine::World& w, const engine::Window& win) : world(w), window(win) {
    world.EmplaceService<game::CharCommandSource>().next = [this](const game::CharHandler&) {
        return Next();
    };
    sceneSub = world.sceneLoaded.Subscribe([this](const std::string& scene) { OnSceneLoaded(scene); });
    if (world.ActiveSceneName() == "Game") OnSceneLoaded("Game");
}

MatchControls::~MatchControls() {
    if (auto* source = world.FindService<game::CharCommandSource>()) source->next = nullptr;
}

void MatchControls::OnSceneLoaded(const std::string& scene) {
    matchSubs.clear();
    if (scene != "Game") return;
    auto makeButton = [this](const char* name) -> engine::Button& {
        return world.CreateObject(name).AddComponent<engine::Button>();
    };
    engine::Button& attackOnScreen = makeButton("AttackBtn");
    engine::Button& skillOnScreen = makeButton("SkillBtn");
    auto& attack = attackOnScreen.gameObject().AddComponentWith<game::AttackButton>(
        [&](game::AttackButton& b) { b.button = attackOnScreen.SelfRef<engine::Button>(); });
    auto& skill = skillOnScreen.gameObject().AddComponentWith<game::SkillButton>(
        [&](game::SkillButton& b) { b.button = skillOnScreen.SelfRef<engine::Button>(); });
    auto& hub =
        world.CreateObject("InputManager").AddComponentWith<game::InputManager>([&](game::InputManager& m) {
            m.attackBtn = attack.SelfRef<game::AttackButton>();
            m.skillBtn = skill.SelfRef<game::SkillButton>();
            // A finger on a button presses the button and does not also start a pad.
            m.controls = &window.Tree();
        });
    controls = hub.SelfRef<game::InputManager>();
    pending = {};
    // After the controls' own input hook, which was made when they woke.
    matchSubs.push_back(world.inputPhase.Subscribe([this] { Gather(); }));

    if (world.FindService<game::GameServices>() != nullptr) {
        game::GameManagerStatics& statics = game::Services(world).Statics();
        hub.SetSightSensor(statics.SightSensor());
        matchSubs.push_back(statics.OnChangeSensor.Subscribe([this](float value) {
            if (controls) controls->SetSightSensor(value);
        }));
    }
    if (game::GameHandler* gh = game::GameHandler::GetInstance(world)) {
        attack.Listen(game::AttackButtonRules{gh->OnGameReset, gh->OnStartDinoTimer, gh->OnSetDinoComplete,
                                              gh->OnSetDinoCancel, gh->OnDisableJail, gh->OnGameEnd},
                      [gh]() -> std::optional<game::LocalCharInfo> {
                          const game::CharHandler* me = gh->MyChar();
                          if (me == nullptr) return std::nullopt;
                          return game::LocalCharInfo{me->charData.charType, me->charData.attackCoolTime};
                      });
        skill.Listen(gh->OnGameEnd);
        // Controls that open on a match already under way take the character's state now.
        if (const game::CharHandler* me = gh->MyChar())
            attack.SetCharType(me->charData.charType, me->charData.attackCoolTime);
    }
}

// Frames and fixed steps do not pair up: a frame may run several steps or none. Presses, turns and pinches
// wait for the next step to take them, once; the held move goes on for every step.
void MatchControls::Gather() {
    const game::InputManager* hub = controls.Get();
    if (hub == nullptr) return;
    const game::CharCommand& frame = hub->Command();
    pending.move = frame.move;
    pending.run = frame.run;
    pending.stop = pending.stop || frame.stop;
    pending.sightYaw += frame.sightYaw;
    pending.sightPitch += frame.sightPitch;
    pending.pinch = std::clamp(pending.pinch + frame.pinch, -1.0f, 1.0f);
    pending.attack = pending.attack || frame.attack;
    pending.skill = pending.skill || frame.skill;
    if (frame.emote) pending.emote = frame.emote;
}

game::CharCommand MatchControls::Next() {
    handed = pending;
    game::CharCommand held;
    held.move = pending.move;
    held.run = pending.run;
    pending = held;
    return handed;
}

} // namespace moorwake::apps
