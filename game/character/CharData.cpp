// The two character assets. The T-Rex's hunger runs slower than a human's: it can only refill by eating
// humans. Sight is where each one's fog ends: a human sees farther than the T-Rex (it spots the big hunter
// first and can slip behind a tree), the T-Rex must come looking; the same numbers are the longest throw
// and the roar's reach.
#include "game/character/CharData.h"

namespace moorwake::game {

CharData CharData::Human() {
    CharData d;
    d.charType = CharType::Human;
    d.maxHp = 100.0f;
    d.speed = 2.0f;
    d.sight = 38.0f;
    d.attackCoolTime = 10.0f;
    d.decHpSec = 100.0f;
    return d;
}

CharData CharData::TRex() {
    CharData d;
    d.charType = CharType::T_Rex;
    d.maxHp = 100.0f;
    d.speed = 2.2f;
    d.sight = 32.0f;
    d.attackCoolTime = 1.5f;
    d.decHpSec = 200.0f;
    d.decStaminaSec = 12.0f;
    return d;
}

} // namespace moorwake::game
