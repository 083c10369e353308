// Coloured and textured rectangles in screen pixels on GL ES 3: all the UI needs.
#pragma once

#include "engine/platform/GlApi.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace moorwake::engine {

// Pixel rectangle with its origin at the top-left of the screen and y down.
struct PixelRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// Lives inside one GL context and must be destroyed while that context is current.
class UiRenderer {
  public:
    explicit UiRenderer(const GlApi& gl); // throws std::runtime_error when the shaders do not build
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Begin(int widthPixels, int heightPixels, Color clearColor);
    // Takes the GL state back for the UI after something else drew into the frame, without clearing it.
    void Resume(int widthPixels, int heightPixels);
    void FillRect(const PixelRect& rect, Color color);
    // Texture alpha times the tint: white glyph images take the label's colour here, not in the cache.
    void DrawTexture(GLuint texture, const PixelRect& rect, Color tint);

    // RGBA8 pixels, rows top to bottom, pitch in bytes.
    GLuint CreateTexture(int width, int height, const void* rgba, int pitch);
    void DeleteTexture(GLuint texture);
    // The framebuffer as RGBA8 rows from the top; out must hold width*height*4 bytes.
    void ReadPixels(int width, int height, uint8_t* out);

  private:
    void Draw(const PixelRect& rect, Color color, bool textured);
    const GlApi& gl;
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint cornerBuffer = 0;
    GLint screenLoc = -1, rectLoc = -1, colorLoc = -1, texturedLoc = -1, samplerLoc = -1;
};

} // namespace moorwake::engine
