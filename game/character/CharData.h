// The stats of one character kind (human or T-Rex), as its asset sets them.
#pragma once

#include "game/boot/Enums.h"

#include <cstdint>

namespace moorwake::game {

struct CharData {
    CharType charType = CharType::None;
    float maxHp = 100.0f;
    float speed = 2.0f;
    float turnSpeed = 15.0f;
    float sight = 6.0f;
    float attackCoolTime = 10.0f;
    float decHpSec = 100.0f;
    float decStaminaSec = 18.0f;
    float recovStaminaSec = 5.0f;
    int32_t sightTopLimit = 40;
    int32_t sightBottomLimit = 15;

    // The two assets of the game.
    static CharData Human();
    static CharData TRex();
};

} // namespace moorwake::game
