// The two bot-mode switches; bot mode off leaves every listed object exactly as the scene made it.
#include "engine/core/World.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/bots/OnActiveAIMode.h"
#include "game/bots/OnDestroyAIMode.h"

namespace moorwake::game {

bool IsAIMode(engine::World& world) {
    // A World without the game's services (a tool, a benchmark) is never in bot mode.
    auto* services = world.FindService<GameServices>();
    return services != nullptr && services->Statics().IsAIMode();
}

void OnActiveAIMode::Awake() {
    if (!IsAIMode(world())) return;
    for (auto& obj : objs) {
        if (obj) obj->SetActive(true);
    }
}

void OnDestroyAIMode::Start() {
    if (!IsAIMode(world())) return;
    for (auto& obj : destroyObjs) {
        if (obj) world().Destroy(*obj);
    }
    for (auto& obj : disableObjs) {
        if (obj) obj->SetActive(false);
    }
    for (auto& comp : disableComps) {
        if (comp) comp->SetEnabled(false);
    }
}

} // namespace moorwake::game
