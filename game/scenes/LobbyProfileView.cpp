// Lobby profile: level rules from the level table, and the labels and bar that show them.
#include "game/scenes/LobbyProfileView.h"

#include "engine/core/World.h"
#include "engine/ui/UiTween.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/ui/lobby/Popups.h"

#include <spdlog/logger.h>

#include <charconv>

namespace moorwake::game {

namespace {
// Turns the level table into (level, threshold) rows and shows the player's state in the lobby
// labels. Awake reads the rows once and subscribes to the global state's events; from then on each
// event updates its own labels, and an experience change recomputes level, bar and percentage
// together. The lookups go by position, so they need rows in rising order of experience, with
// levels counting up from 1 without gaps.
int32_t Number(const std::string& text) {
    int32_t v = 0;
    // On text that is no number or does not fit, from_chars leaves v alone and the result is 0.
    // Trailing characters are ignored: "12a" gives 12.
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}
} // namespace

LevelRows ReadLevelRows(DataPool& data) {
    LevelRows rows;
    for (const auto& row : data.GetLevelData()) {
        auto level = row.find("level");
        auto required = row.find("required_exp");
        if (level == row.end() || required == row.end()) continue;
        rows.emplace_back(Number(level->second), Number(required->second));
    }
    return rows;
}

int32_t GetNowLevel(const LevelRows& rows, int32_t exp) {
    // Finds the first threshold above exp and takes the row before it. With rows (1, 0), (2, 100),
    // (3, 250), an exp of 120 stops at 250 and gives level 2, while a negative exp gives the first
    // row's level.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].second > exp) return i == 0 ? rows[0].first : rows[i - 1].first;
    }
    // Reached when no threshold is above exp, which includes an empty table.
    return LobbyProfileView::MAX_LEVEL;
}

float GetNowLVProgress(const LevelRows& rows, int32_t exp) {
    const int32_t level = GetNowLevel(rows, exp);
    if (level == LobbyProfileView::MAX_LEVEL) return 1.0f;
    // Level n is expected in rows[n - 1]. In the example above, exp 120 is level 2, so a = 100, b
    // = 250 and the progress is 20 / 150, about 0.13.
    const auto at = static_cast<size_t>(level - 1);
    if (at + 1 >= rows.size()) return 1.0f;
    const float a = static_cast<float>(rows[at].second);
    const float b = static_cast<float>(rows[at + 1].second);
    // Two equal thresholds would divide by zero, so they count as a full bar.
    return b > a ? (static_cast<float>(exp) - a) / (b - a) : 1.0f;
}

void LobbyProfileView::Awake() {
    // Read before the subscriptions, because RefreshExp needs the rows.
    levelList = ReadLevelRows(Services(world()).Data());
    auto& s = GameManager::Statics(world());
    nickSub = s.OnChangeNickname.Subscribe([this](const std::string& v) {
        if (nicknameIF) nicknameIF->SetTextWithoutNotify(v);
        if (nicknameText) nicknameText->text = v;
    });
    expSub = s.OnChangeEXP.Subscribe([this](int32_t) { RefreshExp(); });
    cornSub = s.OnChangeCorn.Subscribe([this](int32_t v) {
        if (cornText) cornText->text = std::to_string(v);
    });
    rewardSub = s.OnRewardReceive.Subscribe([this](int32_t amount) { OnReceiveReward(amount); });
}

void LobbyProfileView::RefreshExp() {
    const int32_t exp = GameManager::Statics(world()).EXP();
    const float progress = GetNowLVProgress(levelList, exp);
    if (levelText) levelText->text = "Lv." + std::to_string(GetNowLevel(levelList, exp));
    if (expSlider) expSlider->fillAmount = progress;
    // The cast cuts and does not round: 0.138 shows as 13%.
    if (expProgressTxt) expProgressTxt->text = std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

void LobbyProfileView::Start() {
    auto& s = GameManager::Statics(world());
    world().Log().info("lobby: ready, {} level {} corn {} skin {}", s.Nickname(),
                       GetNowLevel(levelList, s.EXP()), s.Corn(), s.SkinIdx());
}

void LobbyProfileView::OnClickNicknameSubmitBtn() {
    auto& s = GameManager::Statics(world());
    // Without an entry field the nickname is set to an empty string, and that is saved too.
    s.SetNickname(nicknameIF ? nicknameIF->Value() : std::string());
    s.SaveUserInfoData();
}

void LobbyProfileView::ShowRewardPanel(const std::string& contentStr) {
    if (rewardContentTxt) rewardContentTxt->text = contentStr;
    if (popupMgr) popupMgr->ShowPopup(PopupType::Lobby_Reward);
}

void LobbyProfileView::OnReceiveReward(int32_t amount) {
    // The popup gets the full amount first, so it is already right if no tweener is found to count
    // up to it.
    ShowRewardPanel("+" + std::to_string(amount));
    if (!rewardContentTxt) return;
    if (auto* tweener = world().FindComponent<engine::UiTweener>()) {
        tweener->CountUp(*rewardContentTxt, 0, amount, 0.9f, [](int v) { return "+" + std::to_string(v); });
    }
}

void LobbyProfileView::OnDestroy() {
    // The callbacks capture this, so they must not stay subscribed after the view is gone.
    nickSub.Reset();
    expSub.Reset();
    cornSub.Reset();
    rewardSub.Reset();
}

} // namespace moorwake::game
