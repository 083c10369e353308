// The free spectator camera as a component: the camera rules applied to this frame's command.
#include "game/character/GhostCamCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/character/CharHandler.h"
#include "game/match/GameHandler.h"

namespace moorwake::game {

void GhostCamCtrl::Awake() {
    firstPos = transform().localPosition;
    cam.position = firstPos;
    GameHandler* gh = GameHandler::GetInstance(world());
    if (gh == nullptr) return;
    subs.push_back(gh->OnCreateMyChar.Subscribe([this](CharHandler&) { SetEnabled(false); }));
    // The character is gone at the reset: a player who stays watches freely until it has another.
    subs.push_back(gh->OnGameReset.Subscribe([this] {
        if (GameHandler* rules = GameHandler::GetInstance(world());
            rules != nullptr && rules->MyChar() == nullptr)
            SetEnabled(true);
    }));
}

void GhostCamCtrl::Update() {
    if (GameHandler* gh = GameHandler::GetInstance(world()); gh != nullptr && gh->MyChar() != nullptr) {
        SetEnabled(false);
        return;
    }
    const auto* source = world().FindService<SpectatorCommandSource>();
    if (source == nullptr || !source->next) return;
    const CharCommand command = source->next();
    cam = MoveFreeCamera(cam, command.move, speed, world().GetTime().deltaTime);
    // A sight push up (a negative downward turn) raises the view.
    cam = TurnFreeCamera(cam, engine::Vec2(command.sightYaw, -command.sightPitch));
    transform().localPosition = cam.position;
    transform().localRotation = RotationOf(cam.pitch, cam.yaw);
}

void GhostCamCtrl::OnDisable() {
    transform().localPosition = firstPos;
    transform().localRotation = engine::IdentityRotation();
    cam = FreeCamera{firstPos, 0.0f, 0.0f};
}

void GhostCamCtrl::OnDestroy() {
    subs.clear();
}

} // namespace moorwake::game
