// The save manager lives across scenes and saves the profile on focus loss.
#include "game/boot/SaveManager.h"

#include "engine/core/World.h"
#include "game/boot/GameManagerStatics.h"

namespace moorwake::game {

void SaveManager::Awake() {
    world().DontDestroyOnLoad(gameObject());
}

engine::SaveStore& SaveManager::Store() {
    return Services(world()).Saves();
}

void SaveManager::OnApplicationFocus(bool focused) {
    if (!focused) Services(world()).Statics().SaveUserInfoData();
}

} // namespace moorwake::game
