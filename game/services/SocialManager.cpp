// The sign-in and cloud save flow on the account link's thread and the main thread's queue.
#include "game/services/SocialManager.h"

#include "engine/core/World.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/boot/ProfileRecords.h"
#include "game/services/AccountLink.h"
#include "game/services/PlayedTime.h"

#include <nlohmann/json.hpp>
#include <spdlog/logger.h>

#include <algorithm>

namespace moorwake::game {

namespace {
struct SocialInstance {
    engine::Ref<SocialManager> instance;
};
using accountsvc::CallStatus;
} // namespace

SocialManager* SocialManager::Instance(engine::World& world) {
    auto* inst = world.FindService<SocialInstance>();
    return inst != nullptr ? inst->instance.Get() : nullptr;
}

void SocialManager::Awake() {
    auto& inst = world().Service<SocialInstance>();
    if (inst.instance && inst.instance.Get() != this) {
        duplicate = true; // leaves at its first frame, as the other single instances do
        return;
    }
    inst.instance = SelfRef<SocialManager>();
    session = LoadAccountSession(Services(world()).DataDir());
}

void SocialManager::Start() {
    if (duplicate) world().Destroy(gameObject());
}

void SocialManager::OnDestroy() {
    auto* inst = world().FindService<SocialInstance>();
    if (!duplicate && inst != nullptr && inst->instance.Get() == this) inst->instance.Reset();
}

int64_t SocialManager::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               Services(world()).Config().utcNow().time_since_epoch())
        .count();
}

bool SocialManager::IsSignedIn() const {
    return session && session->SignedIn(NowMs());
}

void SocialManager::TrySocialAction(SocialBehavior behavior) {
    socialBehavior = behavior;
    if (OnLogin()) RunRemembered();
}

bool SocialManager::OnLogin() {
    if (IsSignedIn()) return true;
    if (AccountLink::Of(world()) == nullptr) {
        SignInFailed("this game has no account service");
        return false;
    }
    world().Log().info("cloud: asking for a sign-in");
    OnSignInAsked.Invoke();
    return false;
}

void SocialManager::OnLogOut() {
    if (!session || session->token.empty()) return;
    if (AccountLink* link = AccountLink::Of(world()))
        link->Post([token = session->token](accountsvc::AccountClient& c) { c.SignOut(token); });
    session->token.clear();
    StoreSession();
}

void SocialManager::RunRemembered() {
    const SocialBehavior behavior = socialBehavior;
    socialBehavior = SocialBehavior::None;
    if (behavior == SocialBehavior::SaveData) SaveData();
    if (behavior == SocialBehavior::LoadData) LoadData();
}

void SocialManager::SignInFailed(const std::string& why) {
    world().Log().info("cloud: sign-in failed: {}", why);
    Services(world()).Statics().EnqueueAct([self = SelfRef<SocialManager>()] {
        if (self) self->OnSignUpFail.Invoke();
    });
}

void SocialManager::SubmitSignIn(const std::string& name, const std::string& password) {
    AccountLink* link = AccountLink::Of(world());
    if (link == nullptr) {
        SignInFailed("this game has no account service");
        return;
    }
    ++pending;
    auto& statics = Services(world()).Statics();
    link->Post([&statics, self = SelfRef<SocialManager>(), name, password](accountsvc::AccountClient& c) {
        const accountsvc::SignInAnswer answer = c.SignIn(name, password);
        statics.EnqueueAct([self, name, answer] {
            SocialManager* me = self.Get();
            if (me == nullptr) return;
            --me->pending;
            if (answer.status != CallStatus::Ok) {
                me->SignInFailed(answer.message.empty() ? "the service did not answer" : answer.message);
                return;
            }
            const int64_t revision =
                me->session && me->session->name == name ? me->session->cloudRevision : 0;
            me->session = AccountSession{name, answer.token, answer.expiresAtMs, revision};
            me->StoreSession();
            me->world().Log().info("cloud: signed in as {}{}", name,
                                   answer.created ? " (a new account)" : "");
            me->RunRemembered();
        });
    });
}

void SocialManager::CancelSignIn() {
    SignInFailed("the player closed the sign-in");
}

void SocialManager::SignInAgain(SocialBehavior behavior) {
    if (session) session->token.clear();
    StoreSession();
    socialBehavior = behavior;
    OnLogin();
}

void SocialManager::StoreSession() {
    if (session && !SaveAccountSession(Services(world()).DataDir(), *session))
        world().Log().error("cloud: could not write the account session file");
}

void SocialManager::SaveData() {
    AccountLink* link = AccountLink::Of(world());
    if (!IsSignedIn() || link == nullptr) return;
    auto& statics = Services(world()).Statics();
    const std::string data = nlohmann::json(statics.Profile()).dump();
    const int64_t played = PlayedTime::Seconds(world());
    ++pending;
    link->Post([&statics, self = SelfRef<SocialManager>(), s = *session, data,
                played](accountsvc::AccountClient& c) {
        const accountsvc::SaveAnswer answer =
            c.Save(s.name, s.token, SAVED_GAME_NAME, s.cloudRevision, played, data);
        statics.EnqueueAct([self, answer] {
            SocialManager* me = self.Get();
            if (me == nullptr) return;
            --me->pending;
            if (answer.status == CallStatus::SignInAgain) {
                me->SignInAgain(SocialBehavior::SaveData);
                return;
            }
            const bool ok = answer.status == CallStatus::Ok;
            if (ok && answer.keptYours) {
                me->lastSaveOutcome = answer.conflict ? SaveOutcome::KeptLocal : SaveOutcome::Saved;
                me->session->cloudRevision = answer.cloud.revision;
                me->StoreSession();
            } else if (ok) {
                // This device's revision stays behind the cloud's: its next save is weighed by the rule
                // again.
                me->lastSaveOutcome = SaveOutcome::KeptCloud;
            }
            me->world().Log().info("cloud: save {} (revision {}, {} s played){}", ok ? "done" : "failed",
                                   answer.cloud.revision, answer.cloud.playedSeconds,
                                   ok ? (answer.keptYours ? ", this device's kept" : ", the cloud's kept")
                                      : ": " + answer.message);
            me->OnSaveResult.Invoke(ok);
        });
    });
}

void SocialManager::LoadData() {
    AccountLink* link = AccountLink::Of(world());
    if (!IsSignedIn() || link == nullptr) return;
    auto& statics = Services(world()).Statics();
    ++pending;
    link->Post([&statics, self = SelfRef<SocialManager>(), s = *session](accountsvc::AccountClient& c) {
        const accountsvc::LoadAnswer answer = c.Load(s.name, s.token, SAVED_GAME_NAME);
        statics.EnqueueAct([self, answer] {
            SocialManager* me = self.Get();
            if (me == nullptr) return;
            --me->pending;
            if (answer.status == CallStatus::SignInAgain) {
                me->SignInAgain(SocialBehavior::LoadData);
                return;
            }
            if (answer.status != CallStatus::Ok) {
                me->world().Log().info("cloud: load failed: {}", answer.message);
                me->OnLoadResult.Invoke(false);
                return;
            }
            me->ApplyLoaded(answer.save.data, answer.save.revision, answer.save.playedSeconds);
        });
    });
}

void SocialManager::ApplyLoaded(const std::string& data, int64_t revision, int64_t playedSeconds) {
    // Checked before success is reported: a record that is not a profile leaves the local one untouched.
    UserInfo info;
    try {
        info = nlohmann::json::parse(data).get<UserInfo>();
    } catch (const std::exception& e) {
        world().Log().error("cloud: the saved game is not a profile: {}", e.what());
        OnLoadResult.Invoke(false);
        return;
    }
    if (const auto problem = ProfileProblem(info)) {
        world().Log().error("cloud: the saved game is not a profile: {}", *problem);
        OnLoadResult.Invoke(false);
        return;
    }
    std::sort(info.lockedSkins.begin(), info.lockedSkins.end());
    std::sort(info.unlockedSkins.begin(), info.unlockedSkins.end());
    OnLoadResult.Invoke(true);
    // The profile changes one frame after the success, as the queue runs one action per frame.
    // The queue belongs to this World, so the World outlives the action; the lobby may not.
    Services(world()).Statics().EnqueueAct(
        [w = &world(), self = SelfRef<SocialManager>(), info, revision, playedSeconds] {
            auto& statics = Services(*w).Statics();
            if (!statics.ReplaceProfile(info)) return;
            statics.SaveUserInfoData();
            statics.OnDataChangeUpdate();
            PlayedTime::Set(*w, playedSeconds);
            auto session = LoadAccountSession(Services(*w).DataDir());
            if (SocialManager* me = self.Get()) session = me->session;
            if (session) {
                session->cloudRevision = revision;
                if (SocialManager* me = self.Get()) me->session = session;
                if (!SaveAccountSession(Services(*w).DataDir(), *session))
                    w->Log().error("cloud: could not write the account session file");
            }
            w->Log().info("cloud: loaded revision {} ({} s played)", revision, playedSeconds);
        });
}

} // namespace moorwake::game
