// Filling the notice and animating the wait.
#include "game/ui/lobby/NoticePanel.h"

#include "engine/core/GameObject.h"

namespace moorwake::game {

void NoticePanel::Show(const std::string& contentStr) {
    gameObject().SetActive(true);
    if (contentTxt) contentTxt->text = contentStr;
}

void NoticePanel::Show(const std::string& titleStr, const std::string& contentStr) {
    gameObject().SetActive(true);
    if (titleTxt) titleTxt->text = titleStr;
    if (contentTxt) contentTxt->text = contentStr;
}

void ProgressPanel::OnEnable() {
    StopAllRoutines();
    dots = 0;
    if (imgRt) imgRt->rotation = 0.0f;
    StartRoutine(Spin());
    if (commaTxt) StartRoutine(Comma());
}

engine::Routine ProgressPanel::Spin() {
    while (true) {
        // A tenth of a turn clockwise per step; a flat screen image starts at angle 0.
        if (imgRt) imgRt->rotation -= 36.0f;
        co_await engine::WaitRealSeconds(delay);
    }
}

engine::Routine ProgressPanel::Comma() {
    int direction = -1;
    dots = 0;
    while (true) {
        if (dots != 1) direction = -direction;
        dots += direction;
        if (commaTxt) commaTxt->text = std::string(static_cast<size_t>(dots), '.');
        co_await engine::WaitRealSeconds(1.0);
    }
}

} // namespace moorwake::game
