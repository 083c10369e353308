// Sign-in and cloud save of the lobby: remembers the one cloud action asked for, signs the player in to the
// game's account service when needed (the sign-in popup asks for a name and a password) and then saves or
// loads the profile as the cloud saved game "UserInfo". Answers come back on the main thread through the
// game manager's action queue; everything that changes the profile runs there.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/boot/Enums.h"
#include "game/services/AccountSession.h"

#include <optional>
#include <string>

namespace moorwake::game {

class SocialManager : public engine::Component {
  public:
    static constexpr const char* SAVED_GAME_NAME = "UserInfo";

    // What a save that landed left in the cloud.
    enum class SaveOutcome {
        Saved,     // the cloud had nothing newer
        KeptLocal, // the cloud had another device's save, with less play time: this device's replaced it
        KeptCloud, // the cloud had another device's save with more play time: it stays, this one was not
                   // written
    };

    static SocialManager* Instance(engine::World& world);

    SocialBehavior socialBehavior = SocialBehavior::None;

    engine::Event<> OnSignUpFail;
    engine::Event<bool> OnSaveResult;
    engine::Event<bool> OnLoadResult;
    // A sign-in is needed: the sign-in popup shows, its answer comes through SubmitSignIn or CancelSignIn.
    engine::Event<> OnSignInAsked;

    void TrySocialAction(SocialBehavior behavior);
    // Starts a sign-in unless signed in already; true only when signed in already.
    bool OnLogin();
    void OnLogOut();
    // Each does nothing unless signed in.
    void SaveData();
    void LoadData();

    void SubmitSignIn(const std::string& name, const std::string& password);
    void CancelSignIn();

    bool IsSignedIn() const;
    // The account last signed in on this device (the sign-in popup starts with it).
    std::string AccountName() const { return session ? session->name : ""; }
    SaveOutcome LastSaveOutcome() const { return lastSaveOutcome; }
    // A sign-in, save or load is on its way to the service.
    bool Busy() const { return pending > 0; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void RunRemembered();
    void SignInFailed(const std::string& why);
    // The session is gone on the service's side: sign in again, then run the action again.
    void SignInAgain(SocialBehavior behavior);
    void ApplyLoaded(const std::string& data, int64_t revision, int64_t playedSeconds);
    void StoreSession();
    int64_t NowMs() const;

    std::optional<AccountSession> session;
    SaveOutcome lastSaveOutcome = SaveOutcome::Saved;
    int pending = 0;
    bool duplicate = false;
};

} // namespace moorwake::game
