// Framebuffer objects and read-back.
#include "engine/render/FrameTarget.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace moorwake::engine::render {

// Owns a framebuffer with its textures and copies pixels back to memory. The constructor makes no
// GL object: the first Resize does, so it must come before Bind, which would otherwise select the
// default framebuffer 0. A Resize to another size deletes the textures and makes new ones, so
// names taken from Texture earlier go stale. The GL table is held by reference and must outlive
// the target, whose destructor needs the context current.
FrameTarget::FrameTarget(const RenderGl& g, Kind k) : gl(g), kind(k) {}

FrameTarget::~FrameTarget() {
    Release();
}

void FrameTarget::Release() {
    if (framebuffer != 0) gl.DeleteFramebuffers(1, &framebuffer);
    if (colour != 0) gl.DeleteTextures(1, &colour);
    if (depth != 0) gl.DeleteTextures(1, &depth);
    // Zeroed names make a repeated Release do nothing and force the next Resize to allocate.
    framebuffer = colour = depth = 0;
}

void FrameTarget::Resize(int w, int h) {
    if (w == width && h == height && framebuffer != 0) return;
    Release();
    width = w;
    height = h;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.GenTextures(1, &depth);
    gl.BindTexture(GL_TEXTURE_2D, depth);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                  nullptr);
    // ES 3 filters a depth texture linearly only in compare mode, so GL_LINEAR is kept for the
    // shadow map, which turns comparison on below.
    const GLint filter = kind == Kind::ShadowDepth ? GL_LINEAR : GL_NEAREST;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (kind == Kind::ShadowDepth) {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    if (kind == Kind::ColourAndDepth) {
        gl.GenTextures(1, &colour);
        gl.BindTexture(GL_TEXTURE_2D, colour);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    } else {
        // A shadow target has no colour attachment, so colour writes and reads are switched off
        // for this framebuffer.
        const GLenum none = GL_NONE;
        gl.DrawBuffers(1, &none);
        gl.ReadBuffer(GL_NONE);
    }
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbinding comes before the status test, so framebuffer 0 is left bound even when this
    // throws; drawing needs a Bind afterwards.
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("render target " + std::to_string(w) + "x" + std::to_string(h) +
                                 " is incomplete");
}

void FrameTarget::Bind() const {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

std::vector<uint8_t> FrameTarget::Read() const {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    auto out = ReadRgba(gl, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

std::vector<uint8_t> ReadRgba(const RenderGl& gl, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    // Rows are packed without padding to match the buffer: at width 3 a row is 12 bytes, which an
    // alignment of 8 would stretch to 16.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<uint8_t> flipped(pixels.size());
    // GL returns the bottom row first, so rows are copied in reverse: with height 3, output row 0
    // comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + row * static_cast<size_t>(y),
                    pixels.data() + row * static_cast<size_t>(height - 1 - y), row);
    return flipped;
}

} // namespace moorwake::engine::render
