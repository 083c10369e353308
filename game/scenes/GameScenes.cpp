// The Boot and Lobby scenes as the game builds them, and the World set-up.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/boot/Init.h"
#include "game/boot/SaveManager.h"
#include "game/scenes/BootChooser.h"
#include "game/scenes/BootFailureNotice.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/LobbyProfileView.h"
#include "game/scenes/MatchScenes.h"
#include "game/services/AdMgr.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/SoundMgrClips.h"
#include "game/ui/text/TextAliases.h"

namespace moorwake::game {

namespace {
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
    }
    auto& ads = world.CreateObject("AdMgr").AddComponent<AdMgr>();
    world.CreateObject("AnalyticsMgr").AddComponent<AnalyticsMgr>();
    AddSoundMgr(world);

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
    auto& prompt = Label(world, "BootPrompt");
    world.CreateObject("BootChooser").AddComponentWith<BootChooser>([&](BootChooser& c) {
        c.init = init.SelfRef<Init>();
        c.promptText = prompt.SelfRef<engine::Text>();
    });
    auto& ver = world.CreateObject("VerTxt");
    ver.AddComponent<engine::Text>();
    ver.AddComponent<VerTxt>();
}

void BuildLobbyScene(engine::World& world) {
    auto& canvas = world.CreateObject("LobbyCanvas");
    auto& nick = Label(world, "NicknameTxt", &canvas.transform());
    auto& level = Label(world, "LevelTxt", &canvas.transform());
    auto& corn = Label(world, "CornTxt", &canvas.transform());
    canvas.AddComponentWith<LobbyProfileView>([&](LobbyProfileView& v) {
        v.nicknameText = nick.SelfRef<engine::Text>();
        v.levelText = level.SelfRef<engine::Text>();
        v.cornText = corn.SelfRef<engine::Text>();
    });
    auto& ver = world.CreateObject("VerTxt");
    ver.transform().SetParent(&canvas.transform());
    ver.AddComponent<engine::Text>();
    ver.AddComponent<VerTxt>();
    BuildLobbyMatchmaking(world);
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
