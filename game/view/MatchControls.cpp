// Builds the match's controls when the "Game" scene opens and hands their command to the local character.
#include "game/view/MatchControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTree.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharHandler.h"
#include "game/character/GhostCamCtrl.h"
#include "game/match/GameHandler.h"
#include "game/ui/match/AttackButton.h"
#include "game/ui/match/SkillButton.h"
#include "game/ui/match/TouchControlsScreen.h"

#include <algorithm>

namespace moorwake::game {

MatchControls::MatchControls(engine::World& w, const engine::UiTree& t) : world(w), tree(t) {
    world.EmplaceService<game::CharCommandSource>().next = [this](const game::CharHandler&) {
        return Next();
    };
    // Without a character the same pads fly the spectator camera, frame by frame.
    world.Service<game::SpectatorCommandSource>().next = [this] {
        const game::InputManager* hub = controls.Get();
        return hub != nullptr ? hub->Command() : game::CharCommand{};
    };
    sceneSub = world.sceneLoaded.Subscribe([this](const std::string& scene) { OnSceneLoaded(scene); });
    if (world.ActiveSceneName() == "Game") OnSceneLoaded("Game");
}

MatchControls::~MatchControls() {
    if (auto* source = world.FindService<game::CharCommandSource>()) source->next = nullptr;
    if (auto* spectator = world.FindService<game::SpectatorCommandSource>()) spectator->next = nullptr;
}

void MatchControls::OnSceneLoaded(const std::string& scene) {
    matchSubs.clear();
    skillSub.Reset();
    if (scene != "Game") return;
    // The pads and buttons drawn on the canvas; their buttons are the hub's.
    const game::TouchControls drawn = game::BuildTouchControls(world);
    game::AttackButton& attack = *drawn.attack;
    game::SkillButton& skill = *drawn.skill;
    auto& hub =
        world.CreateObject("InputManager").AddComponentWith<game::InputManager>([&](game::InputManager& m) {
            m.attackBtn = drawn.attack;
            m.skillBtn = drawn.skill;
            m.emoji_smileBtn = drawn.smile;
            m.emoji_danceBtn = drawn.dance;
            // A finger on a button presses the button and does not also start a pad.
            m.controls = &tree;
        });
    game::BindTouchControls(drawn, hub);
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
        // The skill button shows what the local character holds, from its every change.
        auto skillRef = drawn.skill;
        auto follow = [this, skillRef](game::CharHandler& me) {
            skillSub = me.OnChangeSkill.Subscribe([skillRef](game::ItemType type, game::CharType kind) {
                if (game::SkillButton* b = skillRef.Get()) b->SetSkill(type, kind);
            });
        };
        matchSubs.push_back(gh->OnCreateMyChar.Subscribe(follow));
        // The result panel opens under the controls' place: they step aside until the next match starts.
        auto canvas = drawn.view->canvas;
        auto show = [canvas](bool on) {
            return [canvas, on] {
                if (canvas) canvas->SetActive(on);
            };
        };
        matchSubs.push_back(gh->OnGameEnd.Subscribe(show(false)));
        matchSubs.push_back(gh->OnStartDinoTimer.Subscribe(show(true)));
        // Controls that open on a match already under way take the character's state now.
        if (game::CharHandler* me = gh->MyChar()) {
            attack.SetCharType(me->charData.charType, me->charData.attackCoolTime);
            follow(*me);
            if (me->SkillType() != game::ItemType::None) skill.SetSkill(me->SkillType(), me->GetCharType());
        }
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

} // namespace moorwake::game
