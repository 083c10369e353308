// Showing the lobby's notice and progress popups.
#include "game/ui/lobby/LobbyUiMgr.h"

#include "engine/core/GameObject.h"
#include "game/ui/lobby/NoticePanel.h"
#include "game/ui/lobby/Popups.h"

namespace moorwake::game {

// Records the progress and notice state in plain fields first, then passes it on to the panel and
// the popup manager if their refs still resolve, so the state stays readable with no UI attached.
// Showing a notice also switches off the panels it replaces and ends by raising OnNotice.
void LobbyUiMgr::SetActiveProgress(bool flag) {
    progressShown = flag;
    if (PopupMgr* popups = popupMgr.Get()) {
        if (flag)
            popups->ShowPopup(PopupType::Lobby_Progress);
        else
            popups->HidePopup(PopupType::Lobby_Progress);
    }
}

void LobbyUiMgr::ShowNoticePanel(const std::string& titleStr, const std::string& contentStr) {
    for (const auto& obj : otherPanObj) {
        if (engine::GameObject* o = obj.Get()) o->SetActive(false);
    }
    // Set before the event goes out, so a listener already reads the new title, text and count.
    noticeShown = true;
    noticeTitle = titleStr;
    noticeContent = contentStr;
    ++noticeCount;
    if (NoticePanel* panel = noticePanel.Get()) panel->Show(titleStr, contentStr);
    if (PopupMgr* popups = popupMgr.Get()) popups->ShowPopup(PopupType::Lobby_Notice);
    OnNotice.Invoke(titleStr, contentStr);
}

// The texts and the count are kept, and the panels in otherPanObj are not switched back on here.
void LobbyUiMgr::CloseNotice() {
    noticeShown = false;
    if (PopupMgr* popups = popupMgr.Get()) popups->HidePopup(PopupType::Lobby_Notice);
}

} // namespace moorwake::game
