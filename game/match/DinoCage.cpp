// The cage's bars follow the match's cage flag, checked before each physics step.
#include "game/match/DinoCage.h"

#include "game/map/MapPhysics.h"
#include "game/match/GameHandler.h"

namespace moorwake::game {

void DinoCage::FixedUpdate() {
    GameHandler* gh = rules.Get();
    MapPhysics* physics = map.Get();
    if (gh == nullptr || physics == nullptr) return;
    const bool hold = gh->State().isJailActive;
    if (hold == closed) return;
    closed = hold;
    physics->Colliders().SetCageClosed(closed);
}

} // namespace moorwake::game
