// The match overlay's state: the waiting line, room code, player count, clock, top and floating notices,
// kill and death flashes, the two bars and the result panel, all following the match rules' events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/boot/Enums.h"
#include "game/match/RewardInfo.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace moorwake::engine {
class GameObject;
class Image;
class RectTransform;
class UiTweener;
} // namespace moorwake::engine

namespace moorwake::game {

class CharHandler;
class GameHandler;
class GameNetworkMgr;
class Popup;
class PopupMgr;

// One human's row on the result panel.
struct ResultHumanPanel {
    engine::Ref<engine::GameObject> row;
    engine::Ref<engine::Text> nicknameTxt;
    engine::Ref<engine::Text> resultImg; // the row's icon glyph: alive or fallen
    void UpdateUI(const PlayerAttribute& player, bool isDead, const std::string& myUserId);
};

class GameUICtrl : public engine::Component {
  public:
    static constexpr int NOTICE_SLOTS = 4;
    static constexpr float MD_NOTICE_GAP_S = 1.8f;
    static constexpr float MD_NOTICE_LIFE_S = 5.0f;
    static constexpr float NOTICE_FADE_S = 2.0f;
    static constexpr float FLASH_S = 3.0f;
    static constexpr float BAR_RATE = 22.0f;
    static constexpr engine::Color MY_NICKNAME_COLOR{1.0f, 0.84705883f, 0.0f, 1.0f};

    // Set by the scene.
    engine::Ref<GameHandler> gameHandler;
    engine::Ref<GameNetworkMgr> networkMgr;
    engine::Ref<engine::Text> waitNoticeTxt, timerTxt, roomCodeTxt, userNumTxt, noticeTxt;
    engine::Ref<engine::RectTransform> noticeRt; // the top notice with its backdrop, faded together
    engine::Ref<engine::GameObject> waitImg, exitBtn, skinBtn, startBtn, killImg, dieImg;
    engine::Ref<engine::Image> hungerFill, staminaFill;
    std::array<engine::Ref<engine::Text>, NOTICE_SLOTS> mdNoticeTxts;
    engine::Ref<Popup> resultPopup;
    engine::Ref<PopupMgr> popupMgr; // shows the result and the private room's code, tracks the one on top
    engine::Ref<Popup> quitPopup;   // asks before leaving the room
    engine::Ref<engine::Text> roomCodePanelTxt;
    engine::Ref<engine::Text> winResultTxt, dinoResultNicknameTxt, resultEXPTxt, resultCornTxt;
    engine::Ref<engine::GameObject> rewardBtnObj;
    std::vector<ResultHumanPanel> humanResultPanels;
    engine::Ref<engine::UiTweener> tweener; // floats the notices; each switches itself off when done

    void ShowMDNotice(const std::string& str);
    void ShowAliasMDNotice(const std::string& alias);
    void ShowNotice(const std::string& str, float timer);
    void ShowAliasNotice(const std::string& alias, float timer);
    void ShowWaitingComp(bool flag);
    void OnChangeUserNum(int32_t userNum);
    void OnChangeGameState(GameState gameState);
    void OnChangeHp(CharType charType, float changedHp);
    // The notice for a stun that begins; other debuffs and other characters get none.
    void OnDebuff(CharType charType, DebuffType debuffType);
    void OnKill();
    void OnDeath();
    void ShowResultPanel(const RewardInfo& info);
    void HideResultPanel();

    // What tests and the drawing read.
    std::string WaitingLine();
    int MdNoticeIdx() const { return mdNoticeIdx; }
    float NoticeAlpha() const;
    float Hunger() const { return hunger; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    void SetCharCtrl(CharHandler& charCtrl);
    void SetTimerText(const std::string& text);
    void KeepFillersOfTheEnd();
    void FloatNext();
    // A flash runs while its timer is set: solid, then fading over its last second, then switched off.
    void StartFlash(engine::Ref<engine::GameObject>& img, std::optional<float>& timer);
    static void StepFlash(engine::Ref<engine::GameObject>& img, std::optional<float>& timer, float dt);
    std::string Alias(const std::string& alias);

    std::deque<std::string> mdNoticeStrQueue;
    int mdNoticeIdx = 0;
    int mdNoticeCallCnt = 0;
    bool mdNoticeRunning = false;
    float mdNoticeWait = 0.0f;
    std::array<float, NOTICE_SLOTS> slotLife{}; // seconds each floating slot stays up
    float noticeRemaining = -1.0f;              // below 0: no top notice running
    std::optional<float> killTimer, dieTimer;
    float stamina = 100.0f, hunger = 100.0f;
    bool danger60 = false, danger30 = false;
    RewardInfo rewardInfo;
    // The fillers of the last match as the result lists them (marked as bots; they are not paid).
    std::vector<std::pair<PlayerAttribute, bool>> fillerRows; // with whether it died
    std::optional<PlayerAttribute> fillerDino;
    std::vector<engine::Subscription> subs;
    std::vector<engine::Subscription> charSubs;
};

} // namespace moorwake::game
