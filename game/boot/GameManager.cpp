// Creation of the global state and its per-frame work.
#include "game/boot/GameManager.h"

#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameServices.h"
#include "game/ui/lobby/LobbyUiMgr.h"

#include <spdlog/logger.h>

#include <ctime>

namespace moorwake::game {

namespace {
struct Instances {
    engine::Ref<GameManager> gameManager;
};
} // namespace

GameManagerStatics& GameManager::Statics(engine::World& world) {
    return Services(world).Statics();
}

GameManager* GameManager::GetInstance(engine::World& world) {
    auto* inst = world.FindService<Instances>();
    return inst != nullptr ? inst->gameManager.Get() : nullptr;
}

void GameManager::Awake() {
    auto& instances = world().Service<Instances>();
    if (instances.gameManager && instances.gameManager.Get() != this) {
        world().Destroy(gameObject()); // a second copy from a reloaded boot scene
        return;
    }
    instances.gameManager = SelfRef<GameManager>();
    world().DontDestroyOnLoad(gameObject());

    GameManagerStatics& s = Statics(world());
    s.SetIsTest(_isTest);
    if (!_verText.empty()) s.SetVerText(_verText);
    s.SetIsAIMode(_isAI);
    if (isInit) return;
    isInit = true; // the tween library needs no global start-up here: each World owns its tweens
    if (s.IsTest() && testHintTxt) testHintTxt->text = "Test";
    world().SetTargetFrameRate(300);
    sceneLoadedSub = world().sceneLoaded.Subscribe(
        [this](const std::string& name) { Statics(world()).OnSceneLoaded(name); });
    s.LoadOrCreateRecords();
    isInitComplete = true;
}

void GameManager::Update() {
    GameManagerStatics& s = Statics(world());
    s.RunOneQueuedAct();
    if (!s.PendingNotices().empty()) ShowPendingNotice(s);
}

void GameManager::ShowPendingNotice(GameManagerStatics& s) {
    // The lobby's popup holds one notice: the next waits until the player has closed the one shown.
    LobbyUiMgr* ui = world().FindComponent<LobbyUiMgr>();
    if (ui == nullptr || ui->noticeShown) return;
    const std::optional<ProfileNotice> notice = s.TakeNotice();
    ui->ShowNotice(s.Data().GetClientAliasData(notice->titleKey),
                   s.Data().GetClientAliasData(notice->contentKey));
}

void GameManager::OnDestroy() {
    sceneLoadedSub.Reset();
}

void GameManager::UpdateVerTxt() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[80]; // room for six full-width ints and the separators
    std::snprintf(buf, sizeof buf, "%d_%d_%d_%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    _verText = buf;
}

} // namespace moorwake::game
