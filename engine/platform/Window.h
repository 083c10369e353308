// The game's window: SDL video, a GL ES 3 context, the UI drawn every frame and pointer/keyboard input.
#pragma once

#include "engine/core/Event.h"
#include "engine/platform/FontScript.h"
#include "engine/platform/FontSet.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace moorwake::engine {

class UiTree;
class World;

struct WindowOptions {
    std::string title = "Moorwake";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    Color clearColor{0.08f, 0.10f, 0.14f, 1.0f};
    Color buttonColor{0.20f, 0.45f, 0.85f, 1.0f};
    Color disabledButtonColor{0.35f, 0.36f, 0.40f, 1.0f};
    FontPaths fonts;
    // Which regional face draws text made only of characters the CJK languages share.
    FontScript hanScript = FontScript::Japanese;
};

// Opens on construction and closes on destruction; throws std::runtime_error when no window or GL ES 3
// context can be had (the caller runs headless then). It hooks the World's input phase (SDL events:
// quit, focus, minimise, pointers, the back key) and render phase (the UI tree, then a buffer swap).
// SDL keeps its video state per process, so one Window per process at a time; Windows opened one after
// another are fine (SDL counts its subsystem initialisations).
class Window {
  public:
    Window(World& world, WindowOptions options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The escape key, or the system back button on phones.
    Event<> backPressed;

    void SetHanScript(FontScript script);
    // Drawable size in pixels, and the canvas mapping for it.
    int PixelWidth() const;
    int PixelHeight() const;
    // The canvas as pointers see it: SDL reports pointer positions in window points, not pixels.
    CanvasSpace PointerCanvas() const;
    const UiTree& Tree() const;
    uint64_t FramesDrawn() const;
    // Texture renders so far (label images drawn anew); a warm, unchanged screen adds none.
    uint64_t TextRenders() const;

    // Drawn each frame after the clear and before the UI, with the drawable size in pixels (the 3-D world);
    // empty draws nothing. It may change any GL state: the UI takes its own back afterwards.
    void SetWorldPass(std::function<void(int pixelWidth, int pixelHeight)> pass);

    // Drawn each frame before the world pass, for pictures rendered into textures that the UI then shows
    // (SetPicture); it may change any GL state. Empty draws nothing.
    void SetPicturePass(std::function<void()> pass);
    // Raw images whose source is `source` show this texture (of this size in pixels) from now on (0: nothing
    // again). The texture belongs to the caller and must outlive its use here.
    void SetPicture(const std::string& source, unsigned texture, int width = 0, int height = 0);

    // The next rendered frame is read back before its buffers swap, rows from the top, RGBA8.
    void RequestCapture();
    bool HasCapture() const;
    const std::vector<uint8_t>& Capture() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace moorwake::engine
