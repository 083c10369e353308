// The match overlay following the match rules: texts by alias, the notice timings, flashes and the result.
#include "game/ui/match/GameUICtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameServices.h"
#include "game/character/CharCombat.h"
#include "game/character/CharHandler.h"
#include "game/character/CharSetting.h"
#include "game/match/Fillers.h"
#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/net/NetworkService.h"
#include "game/ui/kit/Theme.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/text/DataText.h"

#include <algorithm>

namespace moorwake::game {

namespace {
constexpr const char* ICON_HUMAN = "\xEF\x80\x87"; // a person
constexpr const char* ICON_RIP = "\xEF\x88\xB5";   // a person struck out
constexpr float NOTICE_RISE = 120.0f;

void SetActive(engine::Ref<engine::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
} // namespace

void ResultHumanPanel::UpdateUI(const PlayerAttribute& player, bool isDead, const std::string& myUserId) {
    if (nicknameTxt) {
        nicknameTxt->text = player.nickname;
        nicknameTxt->color = player.userId == myUserId ? GameUICtrl::MY_NICKNAME_COLOR : theme::INK;
    }
    if (resultImg) resultImg->text = isDead ? ICON_RIP : ICON_HUMAN;
    if (row) row->SetActive(true);
}

std::string GameUICtrl::Alias(const std::string& alias) {
    return Services(world()).Data().GetClientAliasData(alias);
}

std::string GameUICtrl::WaitingLine() {
    // A private room with its seats filled waits on its master, not on more players.
    NetworkService* net = world().FindService<NetworkService>();
    const GameNetworkMgr* mgr = networkMgr.Get();
    if (net != nullptr && net->InRoom() && !net->Room().isVisible && mgr != nullptr && gameHandler &&
        mgr->IsSatisfyPlayerCnt())
        return Alias(net->IsMasterClient() ? "TOP_NOTICE_TXT_PRESS_START" : "TOP_NOTICE_TXT_WAIT_MASTER");
    const int32_t minCnt = gameHandler ? gameHandler->MinPlayerCnt() : 0;
    return DataText::GetTextValue(Services(world()).Data(), "TOP_NOTICE_TXT_WAIT", {std::to_string(minCnt)});
}

void GameUICtrl::Start() {
    NetworkService* net = world().FindService<NetworkService>();
    const bool inRoom = net != nullptr && net->InRoom();
    // A private room's code, for its master to pass on to friends: on the popup at the start and on the
    // room card. A practice match's room is nobody's to share.
    const Fillers* fillers = world().FindComponent<Fillers>();
    const bool shareable = inRoom && !net->Room().isVisible && (fillers == nullptr || !fillers->IsPractice());
    // Other rooms have no code to pass on: the card says what its number counts.
    if (roomCodeTxt) roomCodeTxt->text = shareable ? net->Room().name : Alias("HUD_PLAYERS");
    if (roomCodeTxt && !shareable) roomCodeTxt->color = theme::MUTED;
    if (shareable && net->IsMasterClient()) {
        if (roomCodePanelTxt) roomCodePanelTxt->text = net->Room().name;
        if (PopupMgr* m = popupMgr.Get()) m->ShowPopup(PopupType::Game_PrivateRoom);
    }
    OnChangeUserNum(inRoom ? static_cast<int32_t>(net->Room().PlayerCount()) : 0);
    if (GameNetworkMgr* mgr = networkMgr.Get()) {
        subs.push_back(mgr->OnSetActiveStartGameBtn.Subscribe([this](bool on) { SetActive(startBtn, on); }));
        subs.push_back(mgr->OnChangeUserNum.Subscribe([this](int32_t n) { OnChangeUserNum(n); }));
        subs.push_back(mgr->OnChangeGameState.Subscribe([this](GameState s) { OnChangeGameState(s); }));
    }
    if (GameHandler* gh = gameHandler.Get()) {
        subs.push_back(gh->OnShowMDNotice.Subscribe([this](const std::string& s) { ShowMDNotice(s); }));
        subs.push_back(
            gh->OnShowNotice.Subscribe([this](const std::string& s, float t) { ShowNotice(s, t); }));
        subs.push_back(gh->OnShowAliasNotice.Subscribe(
            [this](const std::string& a, float t) { ShowAliasNotice(a, t); }));
        subs.push_back(gh->OnChangeTimerTxt.Subscribe([this](const std::string& text) {
            SetTimerText(text);
            if (!text.empty()) SetActive(waitImg, false);
        }));
        subs.push_back(gh->OnPermissionRevoke.Subscribe([this] {
            ShowWaitingComp(false);
            if (waitNoticeTxt) waitNoticeTxt->text = Alias("TOP_NOTICE_TXT_ON_REVOKE");
        }));
        subs.push_back(gh->OnCreateMyChar.Subscribe([this](CharHandler& c) { SetCharCtrl(c); }));
        subs.push_back(gh->OnKillByMyChar.Subscribe([this] { OnKill(); }));
        subs.push_back(gh->OnDeathMyChar.Subscribe([this] { OnDeath(); }));
        subs.push_back(gh->OnGameEndWithResult.Subscribe([this](const RewardInfo& info) {
            for (auto& panel : humanResultPanels)
                SetActive(panel.row, false);
            rewardInfo = info;
            KeepFillersOfTheEnd();
        }));
        subs.push_back(gh->OnGameReset.Subscribe([this] {
            // A listed room leaves after its result; a practice match waits on it for Lobby or Play Again.
            NetworkService* n = world().FindService<NetworkService>();
            const Fillers* f = world().FindComponent<Fillers>();
            const bool practice = f != nullptr && f->IsPractice();
            if (n != nullptr && n->InRoom() && (n->Room().isVisible || practice)) ShowResultPanel(rewardInfo);
            stamina = 100.0f;
            hunger = 100.0f;
            ShowWaitingComp(true);
            if (waitNoticeTxt) waitNoticeTxt->text = WaitingLine();
        }));
        SetTimerText(gh->TimerText());
        OnChangeGameState(gh->State().gameState);
    }
}

void GameUICtrl::OnDestroy() {
    // The handlers capture this, so they must not outlive the component.
    subs.clear();
    charSubs.clear();
}

void GameUICtrl::SetCharCtrl(CharHandler& charCtrl) {
    // A new character replaces the old one: the earlier subscriptions go first, or two characters
    // would drive the same bars.
    charSubs.clear();
    charSubs.push_back(charCtrl.OnChangeHp.Subscribe([this](CharType t, float hp) { OnChangeHp(t, hp); }));
    charSubs.push_back(charCtrl.OnChangeStamina.Subscribe([this](float s) { stamina = s; }));
    charSubs.push_back(
        charCtrl.OnRebirth.Subscribe([this](bool) { ShowAliasMDNotice("MD_NOTICE_TXT_GHOST"); }));
    if (auto* combat = charCtrl.gameObject().GetComponent<CharCombat>())
        charSubs.push_back(combat->onDebuff.Subscribe([this](CharType t, DebuffType d) { OnDebuff(t, d); }));
}

void GameUICtrl::OnDebuff(CharType charType, DebuffType debuffType) {
    // A human gets the stun notice for any debuff type, while a T-Rex needs one of the two stun
    // kinds below.
    if (charType == CharType::Human) {
        ShowAliasMDNotice("MD_NOTICE_TXT_STUN");
    } else if (charType == CharType::T_Rex && debuffType == DebuffType::Stun_Explosive) {
        ShowAliasMDNotice("MD_NOTICE_TXT_STUN");
    } else if (charType == CharType::T_Rex && debuffType == DebuffType::Stun_Collision) {
        ShowAliasMDNotice("MD_NOTICE_TXT_COLLISION");
    }
}

// Queues the text and, if nothing is running, floats it at once. Later ones wait for Update: three
// texts sent together appear at about 0, 1.8 and 3.6 seconds.
void GameUICtrl::ShowMDNotice(const std::string& str) {
    ++mdNoticeCallCnt;
    mdNoticeStrQueue.push_back(str);
    if (!mdNoticeRunning) {
        mdNoticeRunning = true;
        FloatNext();
    }
}

void GameUICtrl::ShowAliasMDNotice(const std::string& alias) {
    ShowMDNotice(Alias(alias));
}

// One step of the queue: the next slot of the ring floats the oldest waiting text.
void GameUICtrl::FloatNext() {
    // The count still includes the notice last floated until its gap has passed, so the queue
    // stays running for 1.8 seconds after the last text and a newcomer in that time has to wait.
    if (mdNoticeCallCnt <= 0 || mdNoticeStrQueue.empty()) {
        mdNoticeRunning = false;
        return;
    }
    // The index starts at 0 and moves before use, so the slots are taken in the order 1, 2, 3, 0.
    // A slot comes round again after 4 * 1.8 = 7.2 seconds, longer than its life of 5, so a text
    // on show is not overwritten.
    mdNoticeIdx = mdNoticeIdx + 1 >= NOTICE_SLOTS ? 0 : mdNoticeIdx + 1;
    const std::string text = mdNoticeStrQueue.front();
    mdNoticeStrQueue.pop_front();
    // Set before the slot is checked: an unset slot loses its text but still uses up its gap, and
    // the queue goes on.
    mdNoticeWait = MD_NOTICE_GAP_S;
    engine::Text* slot = mdNoticeTxts[static_cast<size_t>(mdNoticeIdx)].Get();
    if (slot == nullptr) return;
    slot->text = text;
    slot->gameObject().SetActive(true);
    slotLife[static_cast<size_t>(mdNoticeIdx)] = MD_NOTICE_LIFE_S;
    if (auto* rect = slot->gameObject().GetComponent<engine::RectTransform>()) {
        if (engine::UiTweener* t = tweener.Get()) t->FloatAway(*rect, NOTICE_RISE, MD_NOTICE_LIFE_S);
    }
}

void GameUICtrl::ShowNotice(const std::string& str, float timer) {
    noticeRemaining = -1.0f;
    if (!gameObject().ActiveInHierarchy()) return;
    if (noticeTxt) noticeTxt->text = str;
    if (noticeRt) {
        // The fade of an earlier notice may have lowered this, so each new notice starts solid
        // again.
        noticeRt->alpha = 1.0f;
        noticeRt->gameObject().SetActive(true);
    }
    // A timer of 0 is over on the next Update; a negative one is never counted, so the notice
    // stays until another replaces it.
    noticeRemaining = timer;
}

void GameUICtrl::ShowAliasNotice(const std::string& alias, float timer) {
    ShowNotice(Alias(alias), timer);
}

// Gives 0 while the notice is unset or switched off, because hiding it leaves the last fade value
// in alpha.
float GameUICtrl::NoticeAlpha() const {
    if (!noticeRt || !noticeRt->gameObject().ActiveSelf()) return 0.0f;
    return noticeRt->alpha;
}

void GameUICtrl::ShowWaitingComp(bool flag) {
    SetActive(waitImg, flag);
    SetActive(skinBtn, flag);
}

// The clock's pill shows only while there is a clock to show.
void GameUICtrl::SetTimerText(const std::string& text) {
    if (engine::Text* t = timerTxt.Get()) {
        t->text = text;
        if (engine::Transform* pill = t->transform().Parent()) pill->gameObject().SetActive(!text.empty());
    }
}

void GameUICtrl::OnChangeUserNum(int32_t userNum) {
    if (userNumTxt) userNumTxt->text = std::to_string(userNum);
    // Someone came or went while the room waits: the line follows.
    const GameHandler* gh = gameHandler.Get();
    const GameState state = gh != nullptr ? gh->State().gameState : GameState::None;
    if (waitNoticeTxt && gh != nullptr &&
        (state == GameState::None || state == GameState::Spectator || state == GameState::Ready))
        waitNoticeTxt->text = WaitingLine();
}

void GameUICtrl::OnChangeGameState(GameState gameState) {
    switch (gameState) {
    case GameState::None:
    case GameState::Spectator:
    case GameState::Ready:
        if (waitNoticeTxt) waitNoticeTxt->text = WaitingLine();
        SetActive(waitImg, true);
        SetActive(exitBtn, true);
        SetActive(skinBtn, true);
        break;
    case GameState::WaitingTimer:
        if (waitNoticeTxt) waitNoticeTxt->text = Alias("TOP_NOTICE_TXT_ON_START");
        HideResultPanel();
        SetActive(waitImg, false);
        SetActive(exitBtn, true);
        SetActive(skinBtn, true);
        break;
    case GameState::DinoTimer:
    case GameState::InGame:
    case GameState::GameEnd:
        // The waiting screen's popups close as the match begins (a private room's next match skips the
        // waiting countdown, so the last result closes here too).
        if (Popup* q = quitPopup.Get()) q->Hide();
        if (PopupMgr* m = popupMgr.Get()) {
            m->HidePopup(PopupType::Skin);
            m->HidePopup(PopupType::Game_PrivateRoom);
        }
        if (gameState == GameState::DinoTimer) HideResultPanel();
        if (waitNoticeTxt) waitNoticeTxt->text.clear();
        SetActive(startBtn, false);
        SetActive(waitImg, false);
        SetActive(exitBtn, false);
        SetActive(skinBtn, false);
        break;
    }
}

void GameUICtrl::OnChangeHp(CharType charType, float changedHp) {
    if (charType == CharType::Human) {
        // Each flag lets its notice through once, not on every change below the limit. A fall from
        // 70 to 25 in one change sets both and queues the danger notice before the warning.
        if (changedHp < 60.0f && !danger60) {
            danger60 = true;
            ShowAliasMDNotice("MD_NOTICE_TXT_HUNGER_DANGER");
        }
        if (changedHp < 30.0f && !danger30) {
            danger30 = true;
            ShowAliasMDNotice("MD_NOTICE_TXT_HUNGER_WARNING");
        }
    }
    hunger = changedHp;
}

void GameUICtrl::StartFlash(engine::Ref<engine::GameObject>& img, std::optional<float>& timer) {
    timer = FLASH_S;
    if (!img) return;
    img->SetActive(true);
    if (auto* rect = img->GetComponent<engine::RectTransform>()) rect->alpha = 1.0f;
}

void GameUICtrl::StepFlash(engine::Ref<engine::GameObject>& img, std::optional<float>& timer, float dt) {
    if (!timer) return;
    // Checked before the subtraction, so the step that reaches zero still draws alpha 0 and the
    // object is switched off on the next one.
    if (*timer <= 0.0f) {
        SetActive(img, false);
        timer.reset();
        return;
    }
    *timer -= dt;
    if (*timer <= 1.0f && img) {
        if (auto* rect = img->GetComponent<engine::RectTransform>()) rect->alpha = std::max(*timer, 0.0f);
    }
}

void GameUICtrl::OnKill() {
    StartFlash(killImg, killTimer);
}

void GameUICtrl::OnDeath() {
    stamina = 100.0f;
    hunger = 100.0f;
    StartFlash(dieImg, dieTimer);
}

void GameUICtrl::Update() {
    // Unscaled time keeps notices and flashes running at their own pace when game time is slowed
    // or paused.
    const float dt = world().GetTime().unscaledDeltaTime;
    if (mdNoticeRunning) {
        mdNoticeWait -= dt;
        // The small tolerance absorbs rounding left by repeated subtraction, which could otherwise
        // cost one more frame.
        if (mdNoticeWait <= 1e-4f) {
            --mdNoticeCallCnt;
            FloatNext();
        }
    }
    for (size_t i = 0; i < slotLife.size(); ++i) {
        if (slotLife[i] <= 0.0f) continue;
        slotLife[i] -= dt;
        if (slotLife[i] <= 1e-4f && mdNoticeTxts[i]) {
            slotLife[i] = 0.0f;
            mdNoticeTxts[i]->gameObject().SetActive(false);
        }
    }
    if (noticeRemaining >= 0.0f) {
        noticeRemaining -= dt;
        if (noticeRemaining <= 0.0f) {
            noticeRemaining = -1.0f;
            if (noticeRt) noticeRt->gameObject().SetActive(false);
        } else if (noticeRemaining < NOTICE_FADE_S && noticeRt) {
            // The factor is 1 / NOTICE_FADE_S, so the fade starts from full: 2 seconds left gives
            // 1, 0.5 seconds gives 0.25. Change the two together.
            noticeRt->alpha = noticeRemaining * 0.5f;
        }
    }
    StepFlash(killImg, killTimer, dt);
    StepFlash(dieImg, dieTimer, dt);
}

void GameUICtrl::FixedUpdate() {
    // Share of the gap closed per fixed step, capped at 1 so the fill can't overshoot. With a step
    // of 0.02 seconds k is 0.44, and a full bar heading for hunger 50 goes from 1 to 0.78.
    const float k = std::min(1.0f, BAR_RATE * world().GetTime().fixedDeltaTime);
    if (hungerFill) hungerFill->fillAmount += (hunger / 100.0f - hungerFill->fillAmount) * k;
    if (staminaFill) staminaFill->fillAmount += (stamina / 100.0f - staminaFill->fillAmount) * k;
}

void GameUICtrl::KeepFillersOfTheEnd() {
    fillerRows.clear();
    fillerDino.reset();
    const GameHandler* gh = gameHandler.Get();
    if (gh == nullptr) return;
    const MatchState& s = gh->State();
    const std::string botMark = Alias("PLAYER_BOT_MARK");
    const auto in = [](const PlayerList& list, int32_t actor) {
        return std::any_of(list.begin(), list.end(),
                           [actor](const netsvc::Player& p) { return p.actorNumber == actor; });
    };
    for (const netsvc::Player& f : s.fillerList) {
        const PlayerAttribute shown{NameTagText(f.nickname, true, botMark), ""};
        if (f.actorNumber == s.dinoActor) {
            fillerDino = shown;
        } else {
            fillerRows.emplace_back(shown, !in(s.humanPlayerList, f.actorNumber));
        }
    }
}

void GameUICtrl::ShowResultPanel(const RewardInfo& info) {
    SetActive(rewardBtnObj, info.isWin && world().Rand().Range(0, 100) < 30);
    const PlayerAttribute mine{info.myPlayer.nickname, info.myPlayer.userId};
    size_t row = 0;
    auto fill = [&](const PlayerAttribute& player, bool isDead) {
        if (row < humanResultPanels.size()) humanResultPanels[row++].UpdateUI(player, isDead, mine.userId);
    };
    if (dinoResultNicknameTxt) {
        if (info.dinoPlayerAttributeList.empty() && fillerDino) {
            dinoResultNicknameTxt->text = fillerDino->nickname;
            dinoResultNicknameTxt->color = theme::INK;
        } else if (info.dinoPlayerAttributeList.empty()) {
            dinoResultNicknameTxt->text = Alias("RESULT_MISSING");
            dinoResultNicknameTxt->color = theme::EMBER;
        } else {
            const auto& dino = info.dinoPlayerAttributeList.front();
            dinoResultNicknameTxt->text = dino.nickname;
            dinoResultNicknameTxt->color = dino.userId == mine.userId ? MY_NICKNAME_COLOR : theme::INK;
        }
    }
    if (info.isHuman) {
        const auto& mineList = info.isDead ? info.deadPlayerAttributeList : info.humanPlayerAttributeList;
        if (std::find(mineList.begin(), mineList.end(), mine) != mineList.end()) fill(mine, info.isDead);
    }
    for (const auto& p : info.humanPlayerAttributeList)
        if (!(p == mine)) fill(p, false);
    for (const auto& p : info.deadPlayerAttributeList)
        if (!(p == mine)) fill(p, true);
    for (const auto& [filler, dead] : fillerRows)
        if (!dead) fill(filler, false);
    for (const auto& [filler, dead] : fillerRows)
        if (dead) fill(filler, true);
    if (winResultTxt) {
        winResultTxt->text = Alias(info.isWin ? "RESULT_WIN" : "RESULT_LOSE");
        winResultTxt->color = info.isWin ? theme::CORN : theme::EMBER;
    }
    if (resultEXPTxt) resultEXPTxt->text = std::to_string(info.rewardExp);
    if (resultCornTxt) resultCornTxt->text = std::to_string(info.rewardCorn);
    if (PopupMgr* m = popupMgr.Get(); m != nullptr && resultPopup) {
        m->Show(*resultPopup.Get());
    } else if (resultPopup) {
        resultPopup->Show();
    }
}

void GameUICtrl::HideResultPanel() {
    if (resultPopup) resultPopup->Hide();
}

} // namespace moorwake::game
