// A bot's animator ("IsRun", "IsMove", triggers "Attack", "Death") on its own component, so the body keeps
// its parameters after its behaviour is gone; the renderer poses the model from them.
#pragma once

#include "engine/core/Animator.h"

namespace moorwake::game {

using BotAnimator = engine::Animator;

} // namespace moorwake::game
