// The back key in a match (escape on desktops): one press closes one thing, the popup on top or else the
// large map, and with nothing open asks whether to leave the room.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace moorwake::game {

class MinimapCam;
class Popup;
class PopupMgr;

class MatchBackKey : public engine::Component {
  public:
    // Set by the scene.
    engine::Ref<PopupMgr> popupMgr;
    engine::Ref<Popup> quitPopup;
    engine::Ref<MinimapCam> minimapCam;

    void OnClickBackButton();
};

} // namespace moorwake::game
