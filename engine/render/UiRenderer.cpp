// The UI shaders and their one static quad; each rectangle is placed and shaped by uniforms, so drawing
// uploads nothing. Rounded corners, borders and shadows come from a distance to the rounded rectangle.
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace moorwake::engine {

namespace {
constexpr const char* VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec2 corner;
uniform vec2 screen;
uniform vec4 rect; // the whole shape
uniform vec4 quad; // the part of it drawn now
out vec2 uv;       // across the whole shape, 0 to 1
void main() {
    vec2 p = quad.xy + corner * quad.zw;
    gl_Position = vec4(p.x / screen.x * 2.0 - 1.0, 1.0 - p.y / screen.y * 2.0, 0.0, 1.0);
    uv = (p - rect.xy) / rect.zw;
}
)";

constexpr const char* TEXTURED_SHADER = R"(#version 300 es
precision mediump float;
in vec2 uv;
uniform sampler2D image;
uniform vec4 color;
uniform vec4 region; // the part of the texture across the rectangle: origin and extent
out vec4 fragColor;
void main() {
    fragColor = texture(image, region.xy + uv * region.zw) * color;
}
)";

constexpr const char* PLAIN_SHADER = R"(#version 300 es
precision mediump float;
in vec2 uv;
uniform vec4 color;
uniform vec4 bottomColor;
out vec4 fragColor;
void main() {
    fragColor = mix(color, bottomColor, uv.y);
}
)";

constexpr const char* SHAPED_SHADER = R"(#version 300 es
precision highp float;
in vec2 uv;
uniform vec4 rect;
uniform vec4 color;
uniform vec4 bottomColor;
uniform vec4 shape; // corner radius, softness, border width (pixels); w > 0: hollow (a shadow under a panel)
uniform vec4 borderColor;
out vec4 fragColor;
float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    vec2 size = rect.zw;
    float soft = shape.y;
    vec2 halfSize = max(size * 0.5 - soft, vec2(0.5));
    float r = min(shape.x, min(halfSize.x, halfSize.y));
    float d = RoundedBox((uv - 0.5) * size, halfSize, r);
    float edge = max(soft, 0.7);
    float cover = 1.0 - smoothstep(-edge, edge, d);
    // Nothing to blend outside the shape, nor under the panel that covers a shadow's middle.
    if (cover <= 0.0 || (shape.w > 0.0 && d < -2.0 * soft)) discard;
    vec4 c = mix(color, bottomColor, uv.y);
    if (shape.z > 0.0) {
        float inside = 1.0 - smoothstep(-0.7, 0.7, d + shape.z);
        c = mix(borderColor, c, inside);
    }
    fragColor = vec4(c.rgb, c.a * cover);
}
)";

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

void UiRenderer::Build(Program& p, GLuint vs, const char* fragmentSource) {
    const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource);
    p.id = gl.CreateProgram();
    gl.AttachShader(p.id, vs);
    gl.AttachShader(p.id, fs);
    gl.LinkProgram(p.id);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        gl.GetProgramInfoLog(p.id, sizeof(log), nullptr, log);
        throw std::runtime_error(std::string("UI shader does not link: ") + log);
    }
    // A uniform a program does not use reads as -1, and setting -1 is ignored.
    p.screen = gl.GetUniformLocation(p.id, "screen");
    p.rect = gl.GetUniformLocation(p.id, "rect");
    p.quad = gl.GetUniformLocation(p.id, "quad");
    p.color = gl.GetUniformLocation(p.id, "color");
    p.bottom = gl.GetUniformLocation(p.id, "bottomColor");
    p.shape = gl.GetUniformLocation(p.id, "shape");
    p.border = gl.GetUniformLocation(p.id, "borderColor");
    p.sampler = gl.GetUniformLocation(p.id, "image");
    p.region = gl.GetUniformLocation(p.id, "region");
}

UiRenderer::UiRenderer(const GlApi& api) : gl(api) {
    const GLuint vs = Compile(gl, GL_VERTEX_SHADER, VERTEX_SHADER);
    try {
        Build(programs[TEXTURED], vs, TEXTURED_SHADER);
        Build(programs[PLAIN], vs, PLAIN_SHADER);
        Build(programs[SHAPED], vs, SHAPED_SHADER);
    } catch (...) {
        gl.DeleteShader(vs);
        for (auto& p : programs) {
            if (p.id != 0) gl.DeleteProgram(p.id);
        }
        throw;
    }
    gl.DeleteShader(vs);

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
    for (auto& p : programs) {
        if (p.id != 0) gl.DeleteProgram(p.id);
    }
}

void UiRenderer::Begin(int widthPixels, int heightPixels, Color clearColor) {
    screenHeight = heightPixels;
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, widthPixels, heightPixels);
    gl.ClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    Resume(widthPixels, heightPixels);
}

void UiRenderer::Resume(int widthPixels, int heightPixels) {
    gl.Viewport(0, 0, widthPixels, heightPixels);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    screenWidth = widthPixels;
    for (auto& p : programs) {
        gl.UseProgram(p.id);
        gl.Uniform2f(p.screen, static_cast<float>(widthPixels), static_cast<float>(heightPixels));
        gl.Uniform1i(p.sampler, 0);
        gl.Uniform4f(p.region, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    current = -1;
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(vertexArray);
}

void UiRenderer::End() {
    gl.Flush();
}

void UiRenderer::Draw(const PixelRect& rect, const ShapeStyle& style, Kind kind, const PixelRect* part) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || (style.top.a <= 0.0f && style.bottom.a <= 0.0f)) return;
    if (current != kind) {
        gl.UseProgram(programs[kind].id);
        current = kind;
    }
    const Program& p = programs[kind];
    const PixelRect& q = part != nullptr ? *part : rect;
    gl.Uniform4f(p.rect, rect.x, rect.y, rect.width, rect.height);
    gl.Uniform4f(p.quad, q.x, q.y, q.width, q.height);
    gl.Uniform4f(p.color, style.top.r, style.top.g, style.top.b, style.top.a);
    if (kind != TEXTURED)
        gl.Uniform4f(p.bottom, style.bottom.r, style.bottom.g, style.bottom.b, style.bottom.a);
    if (kind == SHAPED) {
        gl.Uniform4f(p.shape, style.radius, style.softness, style.borderWidth, style.hollow ? 1.0f : 0.0f);
        gl.Uniform4f(p.border, style.border.r, style.border.g, style.border.b, style.border.a);
    }
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void UiRenderer::FillRect(const PixelRect& rect, Color color) {
    ShapeStyle plain;
    plain.top = plain.bottom = color;
    Draw(rect, plain, PLAIN, nullptr);
}

void UiRenderer::DrawShape(const PixelRect& rect, const ShapeStyle& style) {
    const bool plain = style.radius <= 0.0f && style.softness <= 0.0f && style.borderWidth <= 0.0f;
    if (plain) {
        Draw(rect, style, PLAIN, nullptr);
        return;
    }
    // Only the rim needs the distance: a large shape is drawn as its middle (plain, or nothing for a hollow
    // shadow) and four bands around it.
    const float rim = std::ceil(std::max(style.radius, style.borderWidth) + 2.0f * style.softness + 2.0f);
    if (rect.width <= 4.0f * rim || rect.height <= 4.0f * rim) {
        Draw(rect, style, SHAPED, nullptr);
        return;
    }
    const PixelRect middle{rect.x + rim, rect.y + rim, rect.width - 2.0f * rim, rect.height - 2.0f * rim};
    if (!style.hollow) Draw(rect, style, PLAIN, &middle);
    const PixelRect bands[] = {
        {rect.x, rect.y, rect.width, rim},
        {rect.x, rect.y + rect.height - rim, rect.width, rim},
        {rect.x, rect.y + rim, rim, rect.height - 2.0f * rim},
        {rect.x + rect.width - rim, rect.y + rim, rim, rect.height - 2.0f * rim},
    };
    for (const PixelRect& band : bands)
        Draw(rect, style, SHAPED, &band);
}

void UiRenderer::DrawTexture(GLuint texture, const PixelRect& rect, Color tint) {
    DrawTexturePart(texture, rect, TextureRegion{}, tint);
}

void UiRenderer::DrawTexturePart(GLuint texture, const PixelRect& rect, const TextureRegion& region,
                                 Color tint) {
    if (current != TEXTURED) {
        gl.UseProgram(programs[TEXTURED].id);
        current = TEXTURED;
    }
    gl.Uniform4f(programs[TEXTURED].region, region.u, region.v, region.width, region.height);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    ShapeStyle plain;
    plain.top = plain.bottom = tint;
    Draw(rect, plain, TEXTURED, nullptr);
    if (region.u != 0.0f || region.v != 0.0f || region.width != 1.0f || region.height != 1.0f)
        gl.Uniform4f(programs[TEXTURED].region, 0.0f, 0.0f, 1.0f, 1.0f);
}

void UiRenderer::SetClip(const PixelRect* rect) {
    if (rect == nullptr) {
        gl.Disable(GL_SCISSOR_TEST);
        return;
    }
    gl.Enable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom.
    const auto x = static_cast<GLint>(std::floor(rect->x));
    const auto y = static_cast<GLint>(std::floor(static_cast<float>(screenHeight) - rect->y - rect->height));
    gl.Scissor(x, y, static_cast<GLsizei>(std::ceil(rect->width)),
               static_cast<GLsizei>(std::ceil(rect->height)));
}

GLuint UiRenderer::CreateTexture(int width, int height, const void* rgba, int pitch) {
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void UiRenderer::DeleteTexture(GLuint texture) {
    if (texture != 0) gl.DeleteTextures(1, &texture);
}

void UiRenderer::ReadPixels(int width, int height, uint8_t* out) {
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows start at the bottom; flip in place so callers index from the top like the screen.
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    const size_t row = static_cast<size_t>(width) * 4;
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
