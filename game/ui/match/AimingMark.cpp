// The aiming mark following the attack button's ready state.
#include "game/ui/match/AimingMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/match/GameHandler.h"
#include "game/ui/match/AttackButton.h"

namespace moorwake::game {

void AimingMark::Start() {
    if (GameHandler* gh = gameHandler.Get()) {
        subs.push_back(gh->OnSetDinoComplete.Subscribe([this](bool isDino) {
            if (!isDino) return;
            detached = true;
            preparedSub.Reset();
        }));
    }
    if (!preparedSub.Active()) {
        if (AttackButton* button = world().FindComponent<AttackButton>()) Listen(*button);
    }
}

void AimingMark::Listen(AttackButton& attackBtn) {
    if (detached) return;
    preparedSub = attackBtn.OnPrepared.Subscribe([this](bool prepared) { OnPrepared(prepared); });
    OnPrepared(attackBtn.IsPrepared());
}

void AimingMark::OnPrepared(bool prepared) {
    if (aimingImg) aimingImg->SetActive(prepared);
}

void AimingMark::OnDestroy() {
    preparedSub.Reset();
    subs.clear();
}

} // namespace moorwake::game
