// SDL window and GL ES 3 context, the World's input and render hooks, and drawing the UI tree.
#include "engine/platform/Window.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/platform/GlApi.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/TextCache.h"
#include "engine/platform/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTree.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/logger.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace moorwake::engine {

namespace {
std::runtime_error SdlFailure(const char* what) {
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

PixelRect ToPixels(const UiRect& r, const CanvasSpace& space) {
    return PixelRect{r.x * space.scale, space.screenHeight - (r.y + r.height) * space.scale,
                     r.width * space.scale, r.height * space.scale};
}

Color Dimmed(Color c) {
    return Color{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a};
}
} // namespace

struct Window::Impl {
    Impl(World& w, Window& o, WindowOptions opts) : world(w), owner(o), options(std::move(opts)) {}
    ~Impl();
    void Open();
    void Pump();
    void Handle(const SDL_Event& event);
    void Render();
    void DrawElement(const UiElement& element, const CanvasSpace& space);
    void DrawLabel(const Text& text, const PixelRect& area, float scale);
    void UpdatePause();
    const UiTree& FreshTree();
    Vec2 PointerPoint(float x, float y) const { return PointerCanvasSpace().ScreenToCanvas(Vec2(x, y)); }
    CanvasSpace PointerCanvasSpace() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return CanvasSpace::ForScreen(w, h);
    }

    World& world;
    Window& owner;
    std::function<void(int, int)> worldPass;
    WindowOptions options;
    bool videoStarted = false;
    bool ttfStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlApi gl;
    std::unique_ptr<UiRenderer> renderer;
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<TextCache> texts;
    UiTree tree;
    bool treeFresh = false;
    PointerInput pointer;
    bool minimised = false;
    bool backgrounded = false;
    bool paused = false;
    uint64_t frames = 0;
    bool captureRequested = false;
    bool hasCapture = false;
    std::vector<uint8_t> capture;
    Subscription inputHook;
    Subscription renderHook;
};

Window::Impl::~Impl() {
    inputHook.Reset();
    renderHook.Reset();
    if (context != nullptr) SDL_GL_MakeCurrent(window, context);
    // GL objects go while their context lives; fonts before the font library closes.
    texts.reset();
    renderer.reset();
    fonts.reset();
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (ttfStarted) TTF_Quit();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Impl::Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlFailure("no video");
    videoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(options.width, 1), std::max(options.height, 1), flags);
    if (window == nullptr) throw SdlFailure("no window");
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) throw SdlFailure("no GL ES 3 context");
    if (SDL_GL_MakeCurrent(window, context) != 0) throw SdlFailure("GL context not current");
    SDL_GL_SetSwapInterval(0); // frame pacing is the World's; a refused request leaves the driver's default
    if (const char* missing = gl.Load(SDL_GL_GetProcAddress)) {
        throw std::runtime_error(std::string("GL function missing: ") + missing);
    }
    renderer = std::make_unique<UiRenderer>(gl);
    if (TTF_Init() != 0) throw SdlFailure("no font library");
    ttfStarted = true;
    fonts = std::make_unique<FontSet>(FontPaths::Resolve(options.fonts));
    std::error_code ec;
    for (const std::string* path : {&fonts->Paths().latin, &fonts->Paths().thai, &fonts->Paths().cjk}) {
        if (!std::filesystem::exists(*path, ec))
            world.Log().warn("font {} is missing: its labels stay blank", *path);
    }
    texts = std::make_unique<TextCache>(*renderer, *fonts);
    world.Log().info("window {}x{} with {} on {}", options.width, options.height,
                     reinterpret_cast<const char*>(gl.GetString(GL_VERSION)),
                     reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)));
    inputHook = world.inputPhase.Subscribe([this] { Pump(); });
    renderHook = world.renderPhase.Subscribe([this] { Render(); });
}

const UiTree& Window::Impl::FreshTree() {
    if (!treeFresh) {
        tree.Rebuild(world, PointerCanvasSpace().canvasSize);
        treeFresh = true;
    }
    return tree;
}

void Window::Impl::Pump() {
    treeFresh = false; // the frame before may have changed the screen
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Handle(event);
}

void Window::Impl::UpdatePause() {
    const bool now = minimised || backgrounded;
    if (now == paused) return;
    paused = now;
    world.SetPaused(now);
}

void Window::Impl::Handle(const SDL_Event& event) {
    ForwardSdlInput(event, InputState::Of(world), PointerCanvasSpace()); // the game's controls read these
    switch (event.type) {
    case SDL_QUIT:
        world.Quit();
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        backgrounded = true;
        UpdatePause();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        backgrounded = false;
        UpdatePause();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pointer.CancelAll(); // a release we will never see must not press anything later
            world.SetFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            UpdatePause();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0 &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
            owner.backPressed.Invoke();
        }
        break;
    // The mouse is one more finger; mouse events that SDL makes up from touches are skipped, since the
    // touches themselves arrive as finger events.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            pointer.Down(PointerInput::MOUSE_FINGER,
                         PointerPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                         FreshTree());
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            const Vec2 at =
                PointerPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (pointer.Up(PointerInput::MOUSE_FINGER, at, FreshTree())) treeFresh = false;
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break; // the mouse, already handled above
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const Vec2 at =
            PointerPoint(event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h));
        if (event.type == SDL_FINGERDOWN) {
            pointer.Down(event.tfinger.fingerId, at, FreshTree());
        } else if (pointer.Up(event.tfinger.fingerId, at, FreshTree())) {
            treeFresh = false;
        }
        break;
    }
    default:
        break;
    }
}

void Window::Impl::Render() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0 || minimised) return; // nothing to see; keep the GPU idle
    const CanvasSpace space = CanvasSpace::ForScreen(w, h);
    tree.Rebuild(world, space.canvasSize);
    treeFresh = false; // pointers use window points, which may differ from drawable pixels
    renderer->Begin(w, h, options.clearColor);
    if (worldPass) {
        worldPass(w, h);
        renderer->Resume(w, h);
    }
    for (const UiElement& element : tree.Elements())
        DrawElement(element, space);
    if (captureRequested) {
        capture.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        renderer->ReadPixels(w, h, capture.data());
        captureRequested = false;
        hasCapture = true;
    }
    SDL_GL_SwapWindow(window);
    texts->EndFrame();
    ++frames;
}

void Window::Impl::DrawElement(const UiElement& element, const CanvasSpace& space) {
    const PixelRect area = ToPixels(element.area, space);
    const bool enabled = element.button != nullptr   ? element.button->Interactable()
                         : element.toggle != nullptr ? element.toggle->interactable
                                                     : true;
    if (element.image != nullptr) {
        PixelRect filled = area;
        filled.width *= std::clamp(element.image->fillAmount, 0.0f, 1.0f);
        renderer->FillRect(filled, enabled ? element.image->color : Dimmed(element.image->color));
    } else if (element.button != nullptr) {
        renderer->FillRect(area, enabled ? options.buttonColor : options.disabledButtonColor);
    }
    if (element.toggle != nullptr) {
        const float side = std::min(area.height * 0.7f, area.width);
        const PixelRect box{area.x + area.height * 0.15f, area.y + (area.height - side) * 0.5f, side, side};
        renderer->FillRect(box, enabled ? Color{0.85f, 0.87f, 0.90f, 1.0f} : options.disabledButtonColor);
        if (element.toggle->IsOn()) {
            const float inset = side * 0.2f;
            renderer->FillRect(PixelRect{box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset},
                               options.buttonColor);
        }
    }
    if (element.text != nullptr) DrawLabel(*element.text, area, space.scale);
}

void Window::Impl::DrawLabel(const Text& label, const PixelRect& area, float scale) {
    if (label.text.empty() || label.color.a <= 0.0f) return;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(label.fontSize * scale)), 4, 256);
    const TextImage* image =
        texts->Get(label.text, DetectFontScript(label.text, options.hanScript), pixelSize);
    if (image == nullptr) return;
    const auto width = static_cast<float>(image->width);
    const auto height = static_cast<float>(image->height);
    float x = area.x;
    if (label.alignment == TextAlignment::Center) x += (area.width - width) * 0.5f;
    if (label.alignment == TextAlignment::Right) x += area.width - width;
    // Whole pixels keep the glyph images sharp.
    const float y = std::floor(area.y + (area.height - height) * 0.5f);
    renderer->DrawTexture(image->texture, PixelRect{std::floor(x), y, width, height}, label.color);
}

Window::Window(World& world, WindowOptions options)
    : impl(std::make_unique<Impl>(world, *this, std::move(options))) {
    impl->Open();
}

Window::~Window() = default;

void Window::SetHanScript(FontScript script) {
    impl->options.hanScript = script;
}
int Window::PixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    return w;
}
int Window::PixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    return h;
}
CanvasSpace Window::PointerCanvas() const {
    return impl->PointerCanvasSpace();
}
const UiTree& Window::Tree() const {
    return impl->tree;
}
void Window::SetWorldPass(std::function<void(int, int)> pass) {
    impl->worldPass = std::move(pass);
}

uint64_t Window::FramesDrawn() const {
    return impl->frames;
}
uint64_t Window::TextRenders() const {
    return impl->texts->Renders();
}
void Window::RequestCapture() {
    impl->captureRequested = true;
    impl->hasCapture = false;
}
bool Window::HasCapture() const {
    return impl->hasCapture;
}
const std::vector<uint8_t>& Window::Capture() const {
    return impl->capture;
}

} // namespace moorwake::engine
