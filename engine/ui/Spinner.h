// A waiting indicator: a ring of dots whose brightest dot sits at the rectangle's rotation.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace moorwake::engine {

// Sits beside a RectTransform; whoever animates it turns the rect transform (rotation, degrees), which a
// test can read. The ring is drawn with `dots` dots, fading behind the leading one.
class Spinner : public Component {
  public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int dots = 10;
};

} // namespace moorwake::engine
