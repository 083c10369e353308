// A picture that something outside the UI renders (a 3-D preview): the UI keeps only its source's name and
// the part of that picture to show; a window that has a texture under the name draws it, headless runs and
// windows without it draw nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace moorwake::engine {

class RawImage : public Component {
  public:
    std::string source;
    // The part of the picture shown, in fractions of it with x, y from the bottom-left.
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Shown undistorted: the part is trimmed evenly at two sides to the element's shape, as a photo
    // filling a frame of another shape is.
    bool cover = false;
};

} // namespace moorwake::engine
