// What the back key closes in a match, topmost first.
#include "game/ui/match/MatchBackKey.h"

#include "game/ui/lobby/Popups.h"
#include "game/ui/match/MinimapCam.h"

namespace moorwake::game {

void MatchBackKey::OnClickBackButton() {
    PopupMgr* mgr = popupMgr.Get();
    if (mgr == nullptr) return;
    if (Popup* top = mgr->TopShown()) {
        top->Hide();
    } else if (MinimapCam* cam = minimapCam.Get(); cam != nullptr && cam->IsWideView()) {
        cam->SetWideView(false);
    } else if (Popup* quit = quitPopup.Get()) {
        mgr->Show(*quit);
    }
}

} // namespace moorwake::game
