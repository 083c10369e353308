// The character's effects follow its modifiers.
#include "game/character/CharEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/character/CharHandler.h"
#include "game/match/ObjectPooler.h"

#include <algorithm>

namespace moorwake::game {

void CharEffects::Awake() {
    handler = gameObject().GetComponent<CharHandler>();
    if (handler != nullptr) deathSub = handler->OnDeath.Subscribe([this] { RemoveAll(); });
}

void CharEffects::OnDestroy() {
    RemoveAll();
}

bool CharEffects::Shows(CFXType type) const {
    return std::any_of(activeCFXList.begin(), activeCFXList.end(),
                       [type](const CFXHandle& h) { return h.Live() && h.Type() == type; });
}

CFXHandle CharEffects::SetCFX(CFXType type) {
    ObjectPooler* pooler = ObjectPooler::GetInstance(world());
    GameCFX* cfx = pooler != nullptr ? pooler->GetCFX(type, &transform(), OFFSET) : nullptr;
    if (cfx == nullptr) return {};
    CFXHandle h{cfx->SelfRef<GameCFX>(), cfx->HandOut()};
    activeCFXList.insert(activeCFXList.begin(), h);
    return h;
}

void CharEffects::RemoveCFX(const CFXHandle& cfx) {
    cfx.Remove();
    Prune();
}

void CharEffects::RemoveAll() {
    for (auto it = activeCFXList.rbegin(); it != activeCFXList.rend(); ++it)
        it->Remove();
    activeCFXList.clear();
    slow = {};
    speedUp = {};
}

void CharEffects::Prune() {
    std::erase_if(activeCFXList, [](const CFXHandle& h) { return !h.Live(); });
}

void CharEffects::Keep(CFXHandle& shown, CFXType type, bool wanted) {
    if (wanted && !shown.Live()) {
        // A modifier restarted outlives its effect's own timer: it shows again.
        shown = SetCFX(type);
    } else if (!wanted && shown.Live()) {
        RemoveCFX(shown);
        shown = {};
    }
}

void CharEffects::FixedUpdate() {
    Prune();
    if (handler == nullptr) return;
    const bool alive = !handler->IsDeath();
    Keep(slow, CFXType::Slow, alive && handler->State().vitals.slowTime > 0.0f);
    Keep(speedUp, CFXType::SpeedUp, alive && handler->State().vitals.improveSpeedTime > 0.0f);
}

} // namespace moorwake::game
