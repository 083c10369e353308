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

// A filled shape: a rounded rectangle with an optional vertical gradient and border. Softness blurs its
// edge over that many pixels each way (a drop shadow is a soft, dark, offset shape).
struct ShapeStyle {
    Color top;
    Color bottom;
    float radius = 0.0f;
    float softness = 0.0f;
    float borderWidth = 0.0f;
    Color border{0.0f, 0.0f, 0.0f, 0.0f};
    // Only the soft rim is drawn: what lies deeper inside is covered by the panel the shadow belongs to.
    bool hollow = false;
};

// Lives inside one GL context and must be destroyed while that context is current.
class UiRenderer {
  public:
    explicit UiRenderer(const GlApi& gl); // throws std::runtime_error when the shaders do not build
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Begin(int widthPixels, int heightPixels, Color clearColor);
    void FillRect(const PixelRect& rect, Color color);
    void DrawShape(const PixelRect& rect, const ShapeStyle& style);
    // Limits drawing to a rectangle until cleared with null.
    void SetClip(const PixelRect* rect);
    // Texture alpha times the tint: white glyph images take the label's colour here, not in the cache.
    void DrawTexture(GLuint texture, const PixelRect& rect, Color tint);

    // RGBA8 pixels, rows top to bottom, pitch in bytes.
    GLuint CreateTexture(int width, int height, const void* rgba, int pitch);
    void DeleteTexture(GLuint texture);
    // The framebuffer as RGBA8 rows from the top; out must hold width*height*4 bytes.
    void ReadPixels(int width, int height, uint8_t* out);

  private:
    void Draw(const PixelRect& rect, const ShapeStyle& style, bool textured);
    const GlApi& gl;
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint cornerBuffer = 0;
    GLint screenLoc = -1, rectLoc = -1, colorLoc = -1, bottomLoc = -1, shapeLoc = -1, borderLoc = -1;
    GLint texturedLoc = -1, samplerLoc = -1;
    int screenHeight = 0;
};

} // namespace moorwake::engine
