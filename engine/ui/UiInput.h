// Keys the screens react to (back, confirm, arrows), as one World service that the window or a test feeds.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace moorwake::engine {

class World;

enum class UiKey { Back, Submit, Up, Down, Left, Right };

class UiInput {
  public:
    // The World's instance; made on first use by whichever side comes first (the window or a screen).
    static UiInput& Of(World& world);

    // One press per key going down: held keys and their repeats do not press again.
    void Press(UiKey key, int64_t frame) {
        if (key == UiKey::Back) backFrame = frame;
        onKey.Invoke(key);
    }
    // Whether the back key went down in the given frame (the device's back button on phones).
    bool BackWentDown(int64_t frame) const { return backFrame == frame; }

    Event<UiKey> onKey;
    // The canvas the screen shows, in canvas units (the window keeps it current; headless: the reference),
    // for screens whose keys move through a layout that differs upright.
    Vec2 canvasSize{1920.0f, 1080.0f};

  private:
    int64_t backFrame = -1;
};

} // namespace moorwake::engine
