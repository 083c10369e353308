// Drives a real game window as a player would: opens it (SDL's offscreen driver unless a display is set up
// for it), finds where named objects are drawn, clicks and drags them with mouse events, and reads frames
// back. MOORWAKE_SCREENSHOT_DIR=<dir> keeps the captured frames as PNG files.
#pragma once

#include "engine/platform/Window.h"

#include <functional>
#include <memory>
#include <string>

namespace moorwake::engine {
class World;
struct UiElement;
} // namespace moorwake::engine

namespace moorwake::testkit {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

class WindowDriver {
  public:
    // `step` runs one frame of everything the test keeps going: one World, or a harness of several.
    explicit WindowDriver(std::function<void()> step) : stepFrame(std::move(step)) {}

    // Opens a window on the World; false, with the reason, where this machine has no video.
    bool Open(engine::World& world, int width, int height, std::string* why = nullptr);
    void Close() { window.reset(); }
    bool IsOpen() const { return window != nullptr; }
    engine::Window& Window() { return *window; }

    void Frames(int n);
    // Runs frames until `done` (checked before each), at most maxFrames; sleeps now and then so worker
    // threads (the version check) get to report.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    // The element of a named object as drawn last, or null.
    const engine::UiElement* Element(const std::string& name) const;
    // A window point (window y down) across an object's drawn box: `across` of its width from the left,
    // `up` of its height from the bottom.
    bool Point(const std::string& name, int& x, int& y, float up = 0.5f, float across = 0.5f) const;
    // Presses and releases the left button over the object, then runs a few frames.
    bool Click(const std::string& name);
    // Holds the left button down over the object and moves it `dx` window points sideways in `steps` frames.
    bool Drag(const std::string& name, int dx, int steps = 8);

    // Types text into the focused field (one text-input event per code point, as a keyboard delivers
    // them), then runs a frame.
    void Type(const std::string& utf8);
    // Presses and releases a key named as SDL names it ("Return", "Escape", "Backspace"), then runs a few
    // frames.
    void Key(const std::string& name);

    // Reads the next frame back (and keeps it as `file` where screenshots are asked for).
    bool Capture(const std::string& file);
    // A pixel of the last capture at a window point, or `up` of the way up an object's box.
    Pixel At(int windowX, int windowY) const;
    Pixel Of(const std::string& name, float up = 0.5f, float across = 0.5f) const;

  private:
    std::function<void()> stepFrame;
    engine::World* world = nullptr;
    std::unique_ptr<engine::Window> window;
};

// The gold of the buttons the player acts on.
inline bool IsCorn(Pixel p) {
    return p.r > 200 && p.g > 120 && p.b < 90;
}

} // namespace moorwake::testkit
