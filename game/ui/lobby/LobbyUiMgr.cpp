// Showing the lobby's notice and progress popups.
#include "game/ui/lobby/LobbyUiMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameServices.h"
#include "game/services/SocialManager.h"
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

void LobbyUiMgr::SetActiveSaveLoadBtn(bool flag) {
    if (engine::Button* b = saveBtn.Get()) b->SetInteractable(flag);
    if (engine::Button* b = loadBtn.Get()) b->SetInteractable(flag);
}

void LobbyUiMgr::OnClickCloudBtn(SocialBehavior behavior) {
    SocialManager* social = SocialManager::Instance(world());
    if (social == nullptr) return;
    SetActiveSaveLoadBtn(false);
    SetActiveProgress(true);
    social->TrySocialAction(behavior);
}

void LobbyUiMgr::ShowAliasNotice(const char* contentKey) {
    auto& data = Services(world()).Data();
    ShowNoticePanel(data.GetClientAliasData("NOTICE_TITLE_ALERT"), data.GetClientAliasData(contentKey));
}

// Success or failure, the player may press again: a failed save must not leave the buttons greyed and the
// wait shown for good.
void LobbyUiMgr::CloudFinished() {
    SetActiveSaveLoadBtn(true);
    SetActiveProgress(false);
}

void LobbyUiMgr::Start() {
    SocialManager* social = SocialManager::Instance(world());
    if (social == nullptr) return;
    socialSubs.push_back(social->OnSignUpFail.Subscribe([this] {
        ShowAliasNotice("NOTICE_CONTENT_LOGIN_FAIL");
        CloudFinished();
    }));
    socialSubs.push_back(social->OnSaveResult.Subscribe([this](bool ok) {
        const auto outcome = SocialManager::Instance(world())->LastSaveOutcome();
        ShowAliasNotice(!ok                                                ? "NOTICE_CONTENT_SAVE_FAIL"
                        : outcome == SocialManager::SaveOutcome::KeptCloud ? "NOTICE_CONTENT_SAVE_KEPT_CLOUD"
                        : outcome == SocialManager::SaveOutcome::KeptLocal ? "NOTICE_CONTENT_SAVE_KEPT_LOCAL"
                                                                           : "NOTICE_CONTENT_SAVE_SUCCESS");
        CloudFinished();
    }));
    socialSubs.push_back(social->OnLoadResult.Subscribe([this](bool ok) {
        ShowAliasNotice(ok ? "NOTICE_CONTENT_LOAD_SUCCESS" : "NOTICE_CONTENT_LOAD_FAIL");
        CloudFinished();
    }));
}

} // namespace moorwake::game
