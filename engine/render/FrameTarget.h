// An offscreen framebuffer: a colour texture with depth, or a depth texture alone for the shadow map.
#pragma once

#include "engine/render/RenderGl.h"

#include <cstdint>
#include <vector>

namespace moorwake::engine::render {

class FrameTarget {
  public:
    enum class Kind { ColourAndDepth, ShadowDepth };

    FrameTarget(const RenderGl& gl, Kind kind);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Reallocates when the size changes; throws std::runtime_error when the framebuffer is incomplete.
    void Resize(int width, int height);
    void Bind() const;
    int Width() const { return width; }
    int Height() const { return height; }
    GLuint Framebuffer() const { return framebuffer; }
    // The colour texture, or the depth texture of a shadow target.
    GLuint Texture() const { return kind == Kind::ShadowDepth ? depth : colour; }
    // RGBA8 rows from the top.
    std::vector<uint8_t> Read() const;

  private:
    void Release();

    const RenderGl& gl;
    Kind kind;
    int width = 0, height = 0;
    GLuint framebuffer = 0, colour = 0, depth = 0;
};

// Reads the bound read framebuffer's rectangle as RGBA8 rows from the top.
std::vector<uint8_t> ReadRgba(const RenderGl& gl, int width, int height);

} // namespace moorwake::engine::render
