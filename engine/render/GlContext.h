// A GL ES 3 context of the renderer's own on a hidden SDL window, for screenshots, image tests and
// benchmarks.
#pragma once

#include "engine/render/RenderGl.h"

namespace moorwake::engine::render {

// SDL keeps its video state per process: one context at a time. Throws std::runtime_error when no GL ES 3
// context can be had (no video driver, no GL).
class GlContext {
  public:
    GlContext(int width, int height, bool visible = false);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    const RenderGl& Gl() const { return gl; }
    int Width() const { return width; }
    int Height() const { return height; }
    void Swap();
    // "OpenGL ES 3.2 Mesa … (llvmpipe …)"
    const char* Describe() const;

  private:
    void* window = nullptr;
    void* context = nullptr;
    RenderGl gl;
    int width, height;
};

} // namespace moorwake::engine::render
