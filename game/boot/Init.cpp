// The boot routine, step by step, and the version check handed between the network thread and the main
// thread.
#include "game/boot/Init.h"

#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "game/boot/CSVReader.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/services/AdMgr.h"
#include "versionsvc/VersionCompare.h"
#include "versionsvc/VersionQuery.h"

#include <spdlog/logger.h>

namespace moorwake::game {

// Runs the boot as one coroutine started in Awake, which takes the steps in turn and ends by
// loading the lobby. Two flags gate that last step. isCheckVersion is set from the query's thread
// when the query fails, or by CompareVersion when the answer is not newer. isSettingLanguage comes
// from the stored preference, or from OnSettingLanguage once a choice is made. A table error ends
// the routine, and a newer version leaves it waiting.
const char* BootStateText(BootState state) {
    switch (state) {
    case BootState::WaitingForGlobalState:
        return "waiting for the global state";
    case BootState::LoadingTables:
        return "loading tables";
    case BootState::WaitingForAds:
        return "waiting for the ads manager";
    case BootState::CheckingVersionAndLanguage:
        return "checking the version and the language";
    case BootState::LoadingLobby:
        return "loading the lobby";
    case BootState::NewerVersionFound:
        return "a newer version exists";
    case BootState::Failed:
        return "failed";
    }
    // Reached only by a value outside the enum; having no default case lets compilers warn when a
    // new state lacks its text.
    return "unknown";
}

Init::Init() = default;
Init::~Init() = default;

void Init::Awake() {
    StartRoutine(LoadProcess());
}

void Init::OnDestroy() {
    // The query's failure callback writes to isCheckVersion through a raw pointer, so the query
    // has to end before this component does.
    versionQuery.reset();
}

void Init::SetState(BootState next) {
    // Stored before the event is raised, so a listener that calls State() already sees the new
    // value.
    state = next;
    world().Log().info("boot: {}", BootStateText(next));
    OnBootState.Invoke(next);
}

engine::Routine Init::LoadProcess() {
    world().SetPacingHeld(true); // the boot is a load: its frames are not paced
    SetState(BootState::WaitingForGlobalState);
    co_await engine::WaitUntil([this] { return gameMgr && gameMgr->isInitComplete; });

    SetState(BootState::LoadingTables);
    DataPool& data = Services(world()).Data();
    const LanguageCode lang = GameManager::Statics(world()).LanguageHeader();
    try {
        // Read synchronously, one table per frame, each only when not read on demand already.
        if (data.IsSkinDataNull()) data.LoadSkinData();
        co_await engine::NextFrame{};
        if (data.IsSkinNameDataNull()) data.LoadSkinNameData(lang);
        co_await engine::NextFrame{};
        if (data.IsLevelDataNull()) data.LoadLevelData();
        co_await engine::NextFrame{};
        if (data.IsItemDataNull()) data.LoadItemData();
        co_await engine::NextFrame{};
        if (data.IsBulletDataNull()) data.LoadBulletData();
        co_await engine::NextFrame{};
        if (data.IsLanguageDataNull()) data.LoadLanguageData(lang);
        co_await engine::NextFrame{};
        if (data.IsServerNameDataNull()) data.LoadServerNameData(lang);
        data.ValidateAll();
    } catch (const DataTableError& ex) {
        state = BootState::Failed;
        world().SetPacingHeld(false);
        world().Log().error("boot: data table error: {}", ex.what());
        OnBootFailed.Invoke(ex.what());
        co_return;
    }
    co_await engine::NextFrame{};

    SetState(BootState::WaitingForAds);
    co_await InitAdMgr();

    SetState(BootState::CheckingVersionAndLanguage);
    CheckClientVersion();
    CheckSettingLanguage();
    co_await engine::WaitUntil([this] { return isCheckVersion.load(); });
    co_await engine::WaitUntil([this] { return isSettingLanguage; });

    SetState(BootState::LoadingLobby);
    LoadLobbyScene();
}

engine::Routine Init::InitAdMgr() {
    // The SDK has a bounded time to report; after that the boot goes on and ads stay unavailable.
    const double bound = static_cast<double>(Services(world()).Config().adInitBound.count()) / 1000.0;
    // An absolute time on the same clock the wait reads: a count of 5000 started at 2.0 gives up
    // at 7.0.
    const double giveUpAt = world().GetTime().unscaledTime + bound;
    co_await engine::WaitUntil([this, giveUpAt] {
        return (adMgr && adMgr->IsInit()) || world().GetTime().unscaledTime >= giveUpAt;
    });
    // The wait ends for either reason, so readiness is asked again; an SDK that is ready just at
    // the deadline still counts.
    if (!(adMgr && adMgr->IsInit()))
        world().Log().warn("boot: the ads SDK did not start in time; going on without ads");
    co_await engine::NextFrame{};
}

void Init::CheckClientVersion() {
    const AppConfig& cfg = Services(world()).Config();
    versionsvc::VersionQuerySettings settings;
    settings.host = cfg.versionHost;
    settings.port = cfg.versionPort;
    settings.connectTimeout = cfg.versionConnectTimeout;
    settings.sendTimeout = cfg.versionIoTimeout;
    settings.receiveTimeout = cfg.versionIoTimeout;
    GameManagerStatics* statics = &GameManager::Statics(world());
    engine::Ref<Init> self = SelfRef<Init>();
    // Both callbacks run on the query's thread; the flag is the only thing written there directly.
    versionQuery = std::make_unique<versionsvc::VersionQuery>(
        settings,
        [statics, self](std::string answer) {
            // The answer is only queued here, since CompareVersion changes the state and raises
            // events. The Ref is resolved when the action runs, so an answer that comes after the
            // component is gone is dropped.
            statics->EnqueueAct([self, answer = std::move(answer)] {
                if (Init* init = self.Get()) init->CompareVersion(answer);
            });
        },
        [log = &world().Log(), flag = &isCheckVersion](std::string reason) {
            log->info("boot: version check failed ({}); going on", reason);
            // A failed check counts as passed, so an unreachable version server does not stop the
            // game from starting.
            flag->store(true);
        });
}

void Init::CompareVersion(const std::string& answer) {
    const std::string& own = GameManager::Statics(world()).VerText();
    if (versionsvc::Evaluate(own, answer) == versionsvc::VersionCheckOutcome::NewerAvailable) {
        SetState(BootState::NewerVersionFound);
        world().SetPacingHeld(false); // the player reads the notice at the usual frame rate
        OnFindNewVersion.Invoke();
        return;
    }
    world().Log().info("boot: version {} is current", own);
    isCheckVersion = true;
}

void Init::CheckSettingLanguage() {
    if (Services(world()).Prefs().GetInt(SETTING_LANGUAGE) == 1) {
        isSettingLanguage = true;
        return;
    }
    isSettingLanguage = false;
    world().SetPacingHeld(false); // the player chooses at the usual frame rate
    world().Log().info("boot: choose a language");
    OnNotSettingLanguage.Invoke();
}

void Init::OnSettingLanguage() {
    isSettingLanguage = true;
    world().SetPacingHeld(true);
    // The chooser's toggles only set the option in memory; without this save the next start would read
    // the language of the first-run defaults while the flag says the choice was made.
    GameManager::Statics(world()).SaveOptionInfoData();
    const auto result = Services(world()).Prefs().SetInt(SETTING_LANGUAGE, 1);
    if (!result) world().Log().error("storing the language choice failed: {}", result.message);
}

void Init::LoadLobbyScene() {
    world().LoadScene(GameManagerStatics::SCENE_NAME_LOBBY);
}

void Init::ClearPlayerPrefs() {
    const auto result = Services(world()).Prefs().DeleteAll();
    if (!result) world().Log().error("clearing preferences failed: {}", result.message);
}

} // namespace moorwake::game
