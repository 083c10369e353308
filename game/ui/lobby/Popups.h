// Popups shown and hidden by type, the quit popup, the back key as an event, and a scale reset on enable.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/boot/Enums.h"

#include <map>
#include <string>
#include <vector>

namespace moorwake::engine {
class GameObject;
}

namespace moorwake::game {

// A popup's drawing and touch live in its canvas (a child object); hiding switches the canvas off while
// the popup's own object, and so this component, stays active.
class Popup : public engine::Component {
  public:
    PopupType popupType = PopupType::Lobby_Notice;
    engine::Ref<engine::GameObject> canvas;

    std::string PopupName() const { return std::string(ToName(popupType)); }
    // Shows the canvas; it grows in from a little smaller when the scene has a tweener.
    virtual void Show();
    virtual void Hide();
    bool IsShown() const;
    void Awake() override;
};

class PopupMgr : public engine::Component {
  public:
    std::vector<engine::Ref<Popup>> popups;

    // Registers each popup under its name; the first popup of a type wins.
    void Awake() override;
    Popup* GetPopup(PopupType type) const;
    // A type that is not registered is ignored.
    void ShowPopup(PopupType type);
    void HidePopup(PopupType type);
    // Shows a popup, registered or not (a question reached directly), as the newest on top.
    void Show(Popup& popup);
    // The popup shown last that is still shown, if any (what the back key closes first).
    Popup* TopShown() const;

  private:
    std::map<std::string, engine::Ref<Popup>> popupDic;
    std::vector<engine::Ref<Popup>> shownOrder;
};

// The lobby's quit question. Bound in the scene to its two buttons.
class PopupLobbyQuit : public Popup {
  public:
    void OnClickSubmitBtn();
    void OnClickCancelBtn() { Hide(); }
};

// Raises OnClickBackButton once in the frame the back key (escape on desktops) goes down.
class AndroidBackButton : public engine::Component {
  public:
    engine::Event<> OnClickBackButton;
    void Update() override;
};

class ScaleResetOnEnable : public engine::Component {
  public:
    void OnEnable() override;
};

} // namespace moorwake::game
