// The lobby's profile: nickname with its entry field, level badge, experience bar with its percentage, the
// corn balance with its caption, and the reward popup's count; filled from the global state's change events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace moorwake::game {

class DataPool;
class PopupMgr;

// The level table's rows as (level, total experience at which it begins), first row at 0.
using LevelRows = std::vector<std::pair<int32_t, int32_t>>;
LevelRows ReadLevelRows(DataPool& data);
// The level of the last row whose required experience is at most exp; 99 once the last row is reached.
int32_t GetNowLevel(const LevelRows& rows, int32_t exp);
// The part of the current level's span already earned, 0 to 1; 1 at level 99.
float GetNowLVProgress(const LevelRows& rows, int32_t exp);

class LobbyProfileView : public engine::Component {
  public:
    static constexpr int32_t MAX_LEVEL = 99;

    engine::Ref<engine::Text> nicknameText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> cornText;
    engine::Ref<engine::Text> expProgressTxt;
    engine::Ref<engine::Image> expSlider; // the bar's fill: its fill amount is the progress
    engine::Ref<engine::InputField> nicknameIF;
    engine::Ref<engine::Text> rewardContentTxt;
    engine::Ref<PopupMgr> popupMgr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The nickname exactly as typed (an empty one included), saved with the profile.
    void OnClickNicknameSubmitBtn();
    // "+" and the amount counts up in the reward popup.
    void OnReceiveReward(int32_t amount);
    void ShowRewardPanel(const std::string& contentStr);

    // Level from the level table: the last row whose required experience is reached.
    static int32_t LevelFor(DataPool& data, int32_t exp) { return GetNowLevel(ReadLevelRows(data), exp); }

  private:
    void RefreshExp();
    LevelRows levelList;
    engine::Subscription nickSub, expSub, cornSub, rewardSub;
};

} // namespace moorwake::game
