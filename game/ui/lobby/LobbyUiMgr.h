// The lobby screen's popups: the progress popup that covers a wait and the notice popup, by type through
// the popup manager, with their state readable headless.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace moorwake::engine {
class GameObject;
}

namespace moorwake::game {

class NoticePanel;
class PopupMgr;

class LobbyUiMgr : public engine::Component {
  public:
    engine::Ref<PopupMgr> popupMgr;
    engine::Ref<NoticePanel> noticePanel;
    // Switched off whenever a notice is shown (the panels a notice replaces).
    std::vector<engine::Ref<engine::GameObject>> otherPanObj;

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

    engine::Event<const std::string&, const std::string&> OnNotice;
};

// A matchmaking button's behaviour, set in the scene.
class ConnectBehaviorEnum : public engine::Component {
  public:
    int32_t connectBehavior = 0;  // a ConnectBehavior value
    engine::Subscription binding; // the button's press, dropped with the button
};

} // namespace moorwake::game
