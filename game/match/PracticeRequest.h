// Asked for in the lobby: the private room this World makes next is a practice match, a person and fillers.
#pragma once

namespace moorwake::game {

struct PracticeRequest {
    bool requested = false;
};

} // namespace moorwake::game
