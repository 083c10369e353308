// Where a World's own character takes its command each fixed step: the touch controls in a windowed
// client, the autopilot in a headless one, a script in a simulation. Without one it stands still.
#pragma once

#include "game/character/CharCommand.h"

#include <functional>

namespace moorwake::game {

class CharHandler;

struct CharCommandSource {
    std::function<CharCommand(const CharHandler&)> next;
};

} // namespace moorwake::game
