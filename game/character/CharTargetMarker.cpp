// Taking and letting go of markers as the attack area's target changes.
#include "game/character/CharTargetMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/character/CharAttackArea.h"
#include "game/character/CharHandler.h"
#include "game/character/Target.h"
#include "game/match/ObjectPooler.h"
#include "game/net/NetworkIdentity.h"

namespace moorwake::game {

void CharTargetMarker::Awake() {
    auto* area = gameObject().GetComponent<CharAttackArea>();
    const auto* id = gameObject().GetComponent<NetworkIdentity>();
    // Only the T-Rex's own player sees whom it aims at.
    if (area == nullptr || (id != nullptr && !id->IsMine())) return;
    areaSub = area->onTargetChanged.Subscribe([this](engine::GameObject* next) { Retarget(next); });
    if (auto* ch = gameObject().GetComponent<CharHandler>())
        deathSub = ch->OnDeath.Subscribe([this] { Release(); });
}

void CharTargetMarker::OnDestroy() {
    Release();
}

void CharTargetMarker::Retarget(engine::GameObject* next) {
    Release();
    if (next == nullptr) return;
    if (const auto* ch = gameObject().GetComponent<CharHandler>(); ch != nullptr && ch->IsDeath()) return;
    ObjectPooler* pooler = ObjectPooler::GetInstance(world());
    Target* marker = pooler != nullptr ? pooler->GetTarget() : nullptr;
    if (marker == nullptr) return;
    marker->OnFocus(*next);
    nowTarget = marker->SelfRef<Target>();
}

void CharTargetMarker::Release() {
    if (Target* t = nowTarget.Get()) t->OffFocus();
    nowTarget.Reset();
}

} // namespace moorwake::game
