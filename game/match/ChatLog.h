// The lines the match chat shows: the newest CHAT_LINES, older ones dropped as new ones come.
#pragma once

#include "game/boot/Enums.h"

#include <deque>
#include <string>

namespace moorwake::game {

struct ChatLine {
    std::string text;
    ColorType color = ColorType::White;
};

class ChatLog {
  public:
    static constexpr size_t CHAT_LINES = 12;

    void Add(std::string text, ColorType color) {
        lines.push_back({std::move(text), color});
        while (lines.size() > CHAT_LINES)
            lines.pop_front();
    }
    const std::deque<ChatLine>& Lines() const { return lines; }

  private:
    std::deque<ChatLine> lines;
};

} // namespace moorwake::game
