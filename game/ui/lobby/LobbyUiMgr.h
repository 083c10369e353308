// The lobby screen's popups as state: the progress popup that covers a wait and the notice popup.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace moorwake::game {

class LobbyUiMgr : public engine::Component {
  public:
    bool progressShown = false;
    bool noticeShown = false;
    std::string noticeTitle; // looked-up texts
    std::string noticeContent;
    int noticeCount = 0;

    void ShowProgress(bool show) { progressShown = show; }
    void ShowNotice(const std::string& title, const std::string& content) {
        noticeShown = true;
        noticeTitle = title;
        noticeContent = content;
        ++noticeCount;
        OnNotice.Invoke(title, content);
    }
    void CloseNotice() { noticeShown = false; }

    engine::Event<const std::string&, const std::string&> OnNotice;
};

// A matchmaking button's behaviour, set in the scene.
class ConnectBehaviorEnum : public engine::Component {
  public:
    int32_t connectBehavior = 0;  // a ConnectBehavior value
    engine::Subscription binding; // the button's press, dropped with the button
};

} // namespace moorwake::game
