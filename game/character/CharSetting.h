// What a character shows of its player above its head: the nickname, dark by day and light at night so it
// reads against the sky, hidden once a human dies (a ghost walks unnamed), and the bot mark of a filler.
// Any screen that draws labels over the world reads it; it draws nothing itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace moorwake::game {

class CharHandler;

inline constexpr engine::Color NICKNAME_DAY_COLOR{0.08f, 0.08f, 0.08f, 1.0f};
inline constexpr engine::Color NICKNAME_NIGHT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

engine::Color NicknameColorFor(bool isNight);
// The label's text: the nickname, and for a filler the bot mark after it.
std::string NameTagText(const std::string& nickname, bool isFiller, const std::string& botMark);

class CharSetting : public engine::Component {
  public:
    std::string nicknameTxt;
    engine::Color nicknameColor = NICKNAME_DAY_COLOR;
    bool nicknameShown = true;
    bool isFiller = false;
    // Metres above the character's feet where its label sits.
    float labelHeight = 2.2f;

    void SetNickname(const std::string& text) { nicknameTxt = text; }
    void SetNicknameColor(engine::Color color) { nicknameColor = color; }

    void Start() override;
    void OnDestroy() override;

  private:
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game
