// The target finder's adapter: the overlap query gathers, the combat rules choose.
#include "game/character/CharAttackArea.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/WorldPhysics.h"
#include "game/character/CombatRules.h"

#include <vector>

namespace moorwake::game {

// With no wait left, the first fixed step after enabling searches at once.
void CharAttackArea::OnEnable() {
    untilSearch = 0.0f;
}

void CharAttackArea::FixedUpdate() {
    untilSearch -= world().GetTime().fixedDeltaTime;
    if (untilSearch > 0.0f) return;
    // Adding the interval instead of assigning it keeps the average rate: a timer that ends at
    // -0.01 waits 0.19 s next, so the overshoot does not pile up as delay.
    untilSearch += TARGET_SEARCH_INTERVAL;
    Search();
}

void CharAttackArea::Search() {
    const engine::Vec3 here = transform().Position();
    std::vector<engine::OverlapHit> hits;
    engine::Physics(world()).OverlapSphere(here, radius, targetMask, hits);
    std::vector<engine::GameObject*> found;
    std::vector<engine::Vec3> positions;
    bool selfSkipped = false;
    for (const auto& h : hits) {
        engine::GameObject* o = h.owner.Get();
        if (o == nullptr) continue;
        if (!selfSkipped && o == &gameObject()) {
            selfSkipped = true;
            continue;
        }
        // Both lists grow together, so the index ChooseTarget returns for a position also names
        // its object. Pushing to one without the other would pick the wrong character.
        found.push_back(o);
        positions.push_back(o->transform().Position());
    }
    const auto chosen = ChooseTarget(here, transform().Forward(), angle, positions);
    engine::GameObject* next = chosen ? found[*chosen] : nullptr;
    // Subscribers hear of changes, not of each search, so an unchanged target leaves before the
    // event.
    if (next == nowTarget.Get()) return;
    nowTarget = next != nullptr ? next->SelfRef() : engine::Ref<engine::GameObject>();
    onTargetChanged.Invoke(next);
}

} // namespace moorwake::game
