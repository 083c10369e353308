// The UI shader and its one static quad; each rectangle is placed by uniforms, so drawing uploads nothing.
#include "engine/platform/UiRenderer.h"

#include <stdexcept>
#include <string>

namespace moorwake::engine {

namespace {
constexpr const char* VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec2 corner;
uniform vec2 screen;
uniform vec4 rect;
out vec2 uv;
void main() {
    vec2 p = rect.xy + corner * rect.zw;
    gl_Position = vec4(p.x / screen.x * 2.0 - 1.0, 1.0 - p.y / screen.y * 2.0, 0.0, 1.0);
    uv = corner;
}
)";

constexpr const char* FRAGMENT_SHADER = R"(#version 300 es
precision mediump float;
in vec2 uv;
uniform sampler2D image;
uniform vec4 color;
uniform float textured;
out vec4 fragColor;
void main() {
    vec4 t = textured > 0.5 ? texture(image, uv) : vec4(1.0);
    fragColor = t * color;
}
)";

// Returns a shader the caller must delete. On failure it reads the log first, then deletes the
// shader and throws, so nothing is left behind.
GLuint Compile(const GlApi& gl, GLenum kind, const char* source) {
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
        gl.DeleteShader(shader);
        throw std::runtime_error(std::string("UI shader does not compile: ") + log);
    }
    return shader;
}
} // namespace

UiRenderer::UiRenderer(const GlApi& api) : gl(api) {
    const GLuint vs = Compile(gl, GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fs = 0;
    try {
        fs = Compile(gl, GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    } catch (...) {
        gl.DeleteShader(vs);
        throw;
    }
    program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        gl.GetProgramInfoLog(program, sizeof(log), nullptr, log);
        gl.DeleteProgram(program);
        throw std::runtime_error(std::string("UI shader does not link: ") + log);
    }
    screenLoc = gl.GetUniformLocation(program, "screen");
    rectLoc = gl.GetUniformLocation(program, "rect");
    colorLoc = gl.GetUniformLocation(program, "color");
    texturedLoc = gl.GetUniformLocation(program, "textured");
    samplerLoc = gl.GetUniformLocation(program, "image");

    static constexpr float CORNERS[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    gl.GenVertexArrays(1, &vertexArray);
    gl.BindVertexArray(vertexArray);
    gl.GenBuffers(1, &cornerBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(CORNERS), CORNERS, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.BindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    if (cornerBuffer != 0) gl.DeleteBuffers(1, &cornerBuffer);
    if (vertexArray != 0) gl.DeleteVertexArrays(1, &vertexArray);
    if (program != 0) gl.DeleteProgram(program);
}

void UiRenderer::Begin(int widthPixels, int heightPixels, Color clearColor) {
    gl.Viewport(0, 0, widthPixels, heightPixels);
    gl.ClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    Resume(widthPixels, heightPixels);
}

void UiRenderer::Resume(int widthPixels, int heightPixels) {
    gl.Viewport(0, 0, widthPixels, heightPixels);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(program);
    gl.Uniform2f(screenLoc, static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    gl.Uniform1i(samplerLoc, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(vertexArray);
}

void UiRenderer::Draw(const PixelRect& rect, Color color, bool textured) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) return;
    gl.Uniform4f(rectLoc, rect.x, rect.y, rect.width, rect.height);
    gl.Uniform4f(colorLoc, color.r, color.g, color.b, color.a);
    gl.Uniform1f(texturedLoc, textured ? 1.0f : 0.0f);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void UiRenderer::FillRect(const PixelRect& rect, Color color) {
    Draw(rect, color, false);
}

void UiRenderer::DrawTexture(GLuint texture, const PixelRect& rect, Color tint) {
    gl.BindTexture(GL_TEXTURE_2D, texture);
    Draw(rect, tint, true);
}

// Uploads RGBA bytes and returns a texture the caller must release with DeleteTexture. The pitch
// is in bytes and may be larger than the row, but has to be a multiple of 4.
GLuint UiRenderer::CreateTexture(int width, int height, const void* rgba, int pitch) {
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL wants the row length in pixels, so a pitch of 1024 bytes becomes 256. It is set back to 0
    // after the upload, or later uploads would read their rows with this length.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // There are no mipmaps, and GL's default minifying filter needs them; without this line the
    // texture would count as incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void UiRenderer::DeleteTexture(GLuint texture) {
    if (texture != 0) gl.DeleteTextures(1, &texture);
}

// Reads the frame as RGBA into out, which must hold width * height * 4 bytes.
void UiRenderer::ReadPixels(int width, int height, uint8_t* out) {
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows start at the bottom; flip in place so callers index from the top like the screen.
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps rows from both ends towards the middle; with 3 rows, 0 and 2 change places and row 1
    // stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = out + row * static_cast<size_t>(top);
        uint8_t* b = out + row * static_cast<size_t>(bottom);
        for (size_t k = 0; k < row; ++k) {
            const uint8_t t = a[k];
            a[k] = b[k];
            b[k] = t;
        }
    }
}

} // namespace moorwake::engine
