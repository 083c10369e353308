// Coloured and textured rectangles in screen pixels on GL ES 3: all the UI needs.
#pragma once

#include "engine/render/GlApi.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace moorwake::engine {

// Pixel rectangle with its origin at the top-left of the screen and y down.
struct PixelRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// A part of a texture in texture coordinates (0 to 1); a negative extent runs the other way, as a rendered
// picture whose rows start at the bottom needs.
struct TextureRegion {
    float u = 0.0f, v = 0.0f, width = 1.0f, height = 1.0f;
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
    // Hands the frame's drawing to the driver. A swap does that for a window, but not for an offscreen
    // surface, where a software driver would otherwise keep every frame's commands queued.
    void End();
    // Takes the GL state back for the UI after something else drew into the frame, without clearing it.
    void Resume(int widthPixels, int heightPixels);
    void FillRect(const PixelRect& rect, Color color);
    void DrawShape(const PixelRect& rect, const ShapeStyle& style);
    // Limits drawing to a rectangle until cleared with null.
    void SetClip(const PixelRect* rect);
    // Texture alpha times the tint: white glyph images take the label's colour here, not in the cache.
    void DrawTexture(GLuint texture, const PixelRect& rect, Color tint);
    void DrawTexturePart(GLuint texture, const PixelRect& rect, const TextureRegion& region, Color tint);

    // RGBA8 pixels, rows top to bottom, pitch in bytes.
    GLuint CreateTexture(int width, int height, const void* rgba, int pitch);
    void DeleteTexture(GLuint texture);
    // The framebuffer as RGBA8 rows from the top; out must hold width*height*4 bytes.
    void ReadPixels(int width, int height, uint8_t* out);

  private:
    // One program per kind of quad: on a software driver every pixel runs the whole shader, so label images
    // and plain panels do not pay for the rounded shapes' distance.
    enum Kind { TEXTURED = 0, PLAIN = 1, SHAPED = 2, KINDS = 3 };
    struct Program {
        GLuint id = 0;
        GLint screen = -1, rect = -1, quad = -1, color = -1, bottom = -1, shape = -1, border = -1,
              sampler = -1, region = -1;
    };
    void Build(Program& p, GLuint vertexShader, const char* fragmentSource);
    // part: the piece of the shape's rectangle to draw (null: all of it).
    void Draw(const PixelRect& rect, const ShapeStyle& style, Kind kind, const PixelRect* part);
    const GlApi& gl;
    Program programs[KINDS];
    int current = -1;
    GLuint vertexArray = 0;
    GLuint cornerBuffer = 0;
    int screenWidth = 0;
    int screenHeight = 0;
};

} // namespace moorwake::engine
