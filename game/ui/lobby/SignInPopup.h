// The sign-in popup of the cloud save: an account name and a password for the game's account service,
// shown when the social manager asks for a sign-in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace moorwake::engine {
class InputField;
class Transform;
class World;
} // namespace moorwake::engine

namespace moorwake::game {

class Popup;
class LobbyUiMgr;

class SignInPanel : public engine::Component {
  public:
    engine::Ref<Popup> popup;
    engine::Ref<engine::InputField> nameField;
    engine::Ref<engine::InputField> passwordField;
    engine::Ref<LobbyUiMgr> lobbyUi;

    // The popup's buttons: sign in with what was typed (the password field is emptied), or give up.
    void OnClickSubmitBtn();
    void OnClickCancelBtn();

    // Listens from its creation: a cloud button may be pressed in the lobby's first frame.
    void Awake() override;
    void OnDestroy() override { askedSub.Reset(); }

  private:
    void Ask();
    engine::Subscription askedSub;
};

// Builds the popup under parent (over the popups built before it).
SignInPanel& BuildSignInPopup(engine::World& world, engine::Transform& parent);

} // namespace moorwake::game
