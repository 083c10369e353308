// The boot scene's controller: global state, tables, ads, version check and first-run language, then the
// lobby.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <atomic>
#include <memory>
#include <string>

namespace moorwake::versionsvc {
class VersionQuery;
}

namespace moorwake::game {

class GameManager;
class AdMgr;

// The boot's observable states, in order; each is logged once as it begins.
enum class BootState {
    WaitingForGlobalState,
    LoadingTables,
    WaitingForAds,
    CheckingVersionAndLanguage,
    LoadingLobby,
    NewerVersionFound,
    Failed
};
const char* BootStateText(BootState state);

class Init : public engine::Component {
  public:
    static constexpr const char* SETTING_LANGUAGE = "SETTING_LANGUAGE";

    Init();
    ~Init() override;

    engine::Ref<GameManager> gameMgr;
    engine::Ref<AdMgr> adMgr;
    std::atomic<bool> isCheckVersion{false}; // the version check's thread may set it
    bool isSettingLanguage = false;

    engine::Event<> OnFindNewVersion;
    engine::Event<> OnNotSettingLanguage;
    engine::Event<BootState> OnBootState;
    // A data table broke its rules: the boot stops with this message.
    engine::Event<const std::string&> OnBootFailed;

    BootState State() const { return state; }

    void Awake() override;
    void OnDestroy() override;

    void CheckClientVersion();
    void CheckSettingLanguage();
    void OnSettingLanguage();
    void LoadLobbyScene();
    void ClearPlayerPrefs();

  private:
    engine::Routine LoadProcess();
    engine::Routine InitAdMgr();
    void SetState(BootState next);
    void CompareVersion(const std::string& answer);

    BootState state = BootState::WaitingForGlobalState;
    std::unique_ptr<versionsvc::VersionQuery> versionQuery;
};

} // namespace moorwake::game
