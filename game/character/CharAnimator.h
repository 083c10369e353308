// A character's animator on its own object: the bools "IsMove" and "IsRun", the integer "RandIdx" and the
// triggers ("Attack", "Throw", "Stun", "StandUp", "Emote_Hi", "Emote_Dance", "Death", "Eat", "Roar") as
// every copy's rules set them. The window's drawing plays them; headless, they are only kept.
#pragma once

#include "engine/core/Animator.h"

namespace moorwake::game {

class CharAnimator : public engine::Animator {};

} // namespace moorwake::game
