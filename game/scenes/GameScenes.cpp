// The Boot and Lobby scenes as the game builds them, and the World set-up.
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/boot/Init.h"
#include "game/boot/SaveManager.h"
#include "game/match/ResourcePool.h"
#include "game/scenes/BootFailureNotice.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/MatchScenes.h"
#include "game/services/AdMgr.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/AppEventsMgr.h"
#include "game/services/PlayedTime.h"
#include "game/services/SocialManager.h"
#include "game/services/SoundMgrClips.h"

namespace moorwake::game {

namespace {
// Assembles the boot and lobby scenes and installs the game in a World. InstallGame has to come
// before a scene is loaded, because BuildBootScene reads the configuration from the GameServices
// it adds. The boot scene is built in order of need: the game manager, the ads and the failure
// notice exist before Init, which is linked to them, and the screen comes last because it is
// handed Init. The lobby's matchmaking objects likewise come before the screen that places them.
engine::Text& Label(engine::World& world, const std::string& name, engine::Transform* parent = nullptr) {
    auto& obj = world.CreateObject(name);
    if (parent != nullptr) obj.transform().SetParent(parent);
    return obj.AddComponent<engine::Text>();
}
} // namespace

void BuildBootScene(engine::World& world) {
    auto& managers = world.CreateObject("GameManager");
    const AppConfig& cfg = Services(world).Config();
    auto& hint = Label(world, "TestHintTxt", &managers.transform());
    auto& gm = managers.AddComponentWith<GameManager>([&](GameManager& g) {
        g._verText = cfg.verText;
        g._isTest = cfg.isTest;
        g._isAI = cfg.isAI;
        g.testHintTxt = hint.SelfRef<engine::Text>();
    });
    if (GameManager::GetInstance(world) == &gm) {
        managers.AddComponent<SaveManager>();
        managers.AddComponent<PlayedTime>();
    }
    auto& ads = world.CreateObject("AdMgr").AddComponent<AdMgr>();
    auto& analytics = world.CreateObject("AnalyticsMgr");
    analytics.AddComponent<AnalyticsMgr>();
    if (AnalyticsMgr::GetInstance(world) == analytics.GetComponent<AnalyticsMgr>()) {
        analytics.AddComponent<AppEventsMgr>();
        analytics.AddComponent<AttributionMgr>();
    }
    AddSoundMgr(world);
    world.CreateObject("ResourcePool").AddComponent<ResourcePool>();

    auto& failureText = Label(world, "BootFailureTxt");
    auto& failure =
        world.CreateObject("BootFailure").AddComponentWith<BootFailureNotice>([&](BootFailureNotice& f) {
            f.reasonText = failureText.SelfRef<engine::Text>();
        });
    auto& initObj = world.CreateObject("Init");
    auto& init = initObj.AddComponentWith<Init>([&](Init& i) {
        i.gameMgr = GameManager::GetInstance(world)->SelfRef<GameManager>();
        i.adMgr = ads.SelfRef<AdMgr>();
        failure.Watch(i);
    });
    BuildBootScreen(world, init);
}

void BuildLobbyScene(engine::World& world) {
    world.CreateObject("SocialManager").AddComponent<SocialManager>();
    BuildLobbyMatchmaking(world);
    BuildLobbyScreen(world);
}

void InstallGame(engine::World& world, AppConfig config) {
    world.EmplaceService<GameServices>(world, std::move(config));
    world.RegisterScene("Boot", BuildBootScene);
    world.RegisterScene(GameManagerStatics::SCENE_NAME_LOBBY, BuildLobbyScene);
    InstallMatch(world);
}

void StartGame(engine::World& world, AppConfig config) {
    InstallGame(world, std::move(config));
    world.LoadScene("Boot");
}

} // namespace moorwake::game
