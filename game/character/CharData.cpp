// The two character assets. The T-Rex's hunger runs slower than a human's: it can only refill by eating
// humans.
#include "game/character/CharData.h"

namespace moorwake::game {

CharData CharData::Human() {
    CharData d;
    d.charType = CharType::Human;
    d.maxHp = 100.0f;
    d.speed = 2.0f;
    d.sight = 6.0f;
    d.attackCoolTime = 10.0f;
    d.decHpSec = 100.0f;
    return d;
}

CharData CharData::TRex() {
    CharData d;
    d.charType = CharType::T_Rex;
    d.maxHp = 100.0f;
    d.speed = 2.2f;
    d.sight = 8.0f;
    d.attackCoolTime = 1.5f;
    d.decHpSec = 200.0f;
    d.decStaminaSec = 12.0f;
    return d;
}

} // namespace moorwake::game
