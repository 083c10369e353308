// The lobby screen's popups: the progress popup that covers a wait and the notice popup, by type through
// the popup manager, with their state readable headless.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/boot/Enums.h"

#include <string>
#include <vector>

namespace moorwake::engine {
class Button;
class GameObject;
} // namespace moorwake::engine

namespace moorwake::game {

class NoticePanel;
class PopupMgr;

class LobbyUiMgr : public engine::Component {
  public:
    engine::Ref<PopupMgr> popupMgr;
    engine::Ref<NoticePanel> noticePanel;
    // Switched off whenever a notice is shown (the panels a notice replaces).
    std::vector<engine::Ref<engine::GameObject>> otherPanObj;
    // The options' cloud save and load buttons.
    engine::Ref<engine::Button> saveBtn;
    engine::Ref<engine::Button> loadBtn;

    bool progressShown = false;
    bool noticeShown = false;
    std::string noticeTitle; // looked-up texts
    std::string noticeContent;
    int noticeCount = 0;

    void ShowProgress(bool show) { SetActiveProgress(show); }
    void SetActiveProgress(bool flag);
    void ShowNotice(const std::string& title, const std::string& content) { ShowNoticePanel(title, content); }
    void ShowNoticePanel(const std::string& titleStr, const std::string& contentStr);
    // The notice's own button.
    void CloseNotice();
    void SetActiveSaveLoadBtn(bool flag);
    // A cloud button's press: both buttons wait and the progress popup covers the wait.
    void OnClickCloudBtn(SocialBehavior behavior);

    // The cloud save's results become notices.
    void Start() override;
    void OnDestroy() override { socialSubs.clear(); }

    engine::Event<const std::string&, const std::string&> OnNotice;

  private:
    void ShowAliasNotice(const char* contentKey);
    void CloudFinished();
    std::vector<engine::Subscription> socialSubs;
};

// A matchmaking button's behaviour, set in the scene.
class ConnectBehaviorEnum : public engine::Component {
  public:
    int32_t connectBehavior = 0;  // a ConnectBehavior value
    engine::Subscription binding; // the button's press, dropped with the button
};

} // namespace moorwake::game
