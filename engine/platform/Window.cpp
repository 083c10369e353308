// SDL window and GL ES 3 context, the World's input and render hooks, and drawing the UI tree.
#include "engine/platform/Window.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/platform/GlDriverHold.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/GlApi.h"
#include "engine/render/TextCache.h"
#include "engine/render/UiPainter.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/SystemLinks.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiStyle.h"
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
// Runs one SDL window from inside the World's loop: events are drained in the input phase, and the
// UI is laid out, painted and swapped in the render phase. Mouse and touch share one path that
// turns window points into canvas units and tests them against the UI tree. That tree is rebuilt
// on demand and dropped whenever the screen may have changed, and it is shared with rendering,
// which lays it out for drawable pixels instead. The system's text input follows whichever field
// holds the focus. Opening goes step by step, and the destructor can undo it from whatever step it
// reached.
std::runtime_error SdlFailure(const char* what) {
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

} // namespace

struct Window::Impl {
    Impl(World& w, Window& o, WindowOptions opts) : world(w), owner(o), options(std::move(opts)) {}
    ~Impl();
    void Open();
    void Pump();
    void Handle(const SDL_Event& event);
    void Render();
    void HandleKey(const SDL_KeyboardEvent& key);
    void Pointer(int64_t finger, Uint32 type, float x, float y);
    void FollowFocus();
    void UpdatePause();
    const UiTree& FreshTree();
    Vec2 PointerPoint(float x, float y) const { return PointerCanvasSpace().ScreenToCanvas(Vec2(x, y)); }
    // The size is asked for on each call, so a resize needs no event handling of its own.
    CanvasSpace PointerCanvasSpace() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return CanvasSpace::ForScreen(w, h);
    }

    World& world;
    Window& owner;
    std::function<void(int, int)> worldPass;
    std::function<void()> picturePass;
    WindowOptions options;
    bool videoStarted = false;
    bool ttfStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlApi gl;
    std::unique_ptr<UiRenderer> renderer;
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<UiPainter> painter;
    InputField* textInputFor = nullptr; // the field SDL's text input was started for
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
    // Both hooks capture this, so they go before anything Pump or Render would use.
    inputHook.Reset();
    renderHook.Reset();
    // The opener captures this as well; left set, a link opened later would call into a destroyed
    // object.
    if (auto* links = world.FindService<SystemLinks>()) links->opener = nullptr;
    if (SDL_IsTextInputActive() == SDL_TRUE) SDL_StopTextInput();
    // GL deletes act on the current context, and another one may have been made current since
    // Open.
    if (context != nullptr) SDL_GL_MakeCurrent(window, context);
    // GL objects go while their context lives; fonts before the font library closes.
    painter.reset();
    // The painter was built on the cache, and the cache on the renderer and fonts, so they go in
    // the reverse order.
    texts.reset();
    renderer.reset();
    fonts.reset();
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (ttfStarted) TTF_Quit();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Impl::Open() {
    HoldGlDriver();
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
    painter = std::make_unique<UiPainter>(*renderer, *texts, *fonts);
    // SDL starts text input with the video on desktops; it runs only while a text field has the focus,
    // so a phone's keyboard stays down otherwise.
    SDL_StopTextInput();
    UiInput::Of(world);
    SystemLinks::Of(world).opener = [this](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) world.Log().warn("cannot open {}: {}", url, SDL_GetError());
    };
    world.Log().info("window {}x{} with {} on {}", options.width, options.height,
                     reinterpret_cast<const char*>(gl.GetString(GL_VERSION)),
                     reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)));
    inputHook = world.inputPhase.Subscribe([this] { Pump(); });
    renderHook = world.renderPhase.Subscribe([this] { Render(); });
}

// Lays the tree out at most once until something drops it, so a burst of moves in one frame shares
// one layout. It uses the same window-point canvas as PointerPoint, which is what makes hit tests
// line up. The reference is to the shared tree, whose contents the next rebuild replaces.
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

// Two causes can overlap, so the World hears only about changes of their combination. If a
// minimised window also enters the background, coming to the foreground changes nothing; the World
// resumes only when the window is restored too.
void Window::Impl::UpdatePause() {
    const bool now = minimised || backgrounded;
    if (now == paused) return;
    paused = now;
    world.SetPaused(now);
}

// The game's input sees each event first, including those the UI then acts on.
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
        // A minimised window may come back maximised, so either event ends the minimised state.
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            UpdatePause();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        HandleKey(event.key);
        break;
    case SDL_TEXTINPUT:
        // Text that arrives while no field has the focus is dropped.
        if (InputField* field = pointer.Focused()) field->InsertText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        // This is the input method's unfinished text; what the user settles on arrives as
        // SDL_TEXTINPUT.
        if (InputField* field = pointer.Focused()) field->SetComposition(event.edit.text);
        break;
    // The mouse is one more finger; mouse events that SDL makes up from touches are skipped, since the
    // touches themselves arrive as finger events.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            Pointer(PointerInput::MOUSE_FINGER,
                    event.type == SDL_MOUSEBUTTONDOWN ? SDL_FINGERDOWN : SDL_FINGERUP,
                    static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only while the left button is held, since a hovering mouse has no finger
        // down to move.
        if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK) != 0) {
            Pointer(PointerInput::MOUSE_FINGER, SDL_FINGERMOTION, static_cast<float>(event.motion.x),
                    static_cast<float>(event.motion.y));
        }
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        pointer.Wheel(PointerPoint(static_cast<float>(x), static_cast<float>(y)),
                      static_cast<float>(event.wheel.y), FreshTree());
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break; // the mouse, already handled above
        // SDL gives finger positions as fractions of the window: 0.5 across a window 1280 points
        // wide becomes 640, the same units as the mouse.
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        Pointer(event.tfinger.fingerId, event.type, event.tfinger.x * static_cast<float>(w),
                event.tfinger.y * static_cast<float>(h));
        break;
    }
    default:
        break;
    }
}

// The common path for mouse and touch. Any type other than down or motion is taken as a release,
// so callers must pass only the three finger types.
void Window::Impl::Pointer(int64_t finger, Uint32 type, float x, float y) {
    const Vec2 at = PointerPoint(x, y);
    if (type == SDL_FINGERDOWN) {
        pointer.Down(finger, at, FreshTree());
    } else if (type == SDL_FINGERMOTION) {
        pointer.Move(finger, at, FreshTree());
    } else if (pointer.Up(finger, at, FreshTree())) {
        // When Up returns true the tree is dropped, so FollowFocus below and later events in the
        // same Pump get a new layout.
        treeFresh = false;
    }
    FollowFocus();
}

void Window::Impl::HandleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0 && key.keysym.sym != SDLK_BACKSPACE) return; // a held key presses once
    InputField* field = pointer.Focused();
    const int64_t frame = world.GetTime().frameCount;
    switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        if (field != nullptr) { // the back key first closes the keyboard, sending nothing
            field->Cancel();
            pointer.Focus(nullptr);
            break;
        }
        UiInput::Of(world).Press(UiKey::Back, frame);
        owner.backPressed.Invoke();
        break;
    case SDLK_BACKSPACE:
        if (field != nullptr) field->Backspace();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (field != nullptr) {
            field->Submit();
            pointer.Focus(nullptr);
        } else {
            UiInput::Of(world).Press(UiKey::Submit, frame);
        }
        break;
    case SDLK_v:
        if (field != nullptr && (key.keysym.mod & KMOD_CTRL) != 0) {
            if (char* clip = SDL_GetClipboardText()) {
                field->InsertText(clip);
                SDL_free(clip);
            }
        }
        break;
    case SDLK_UP:
        if (field == nullptr) UiInput::Of(world).Press(UiKey::Up, frame);
        break;
    case SDLK_DOWN:
        if (field == nullptr) UiInput::Of(world).Press(UiKey::Down, frame);
        break;
    case SDLK_LEFT:
        if (field == nullptr) UiInput::Of(world).Press(UiKey::Left, frame);
        break;
    case SDLK_RIGHT:
        if (field == nullptr) UiInput::Of(world).Press(UiKey::Right, frame);
        break;
    default:
        break;
    }
    FollowFocus();
}

// Starts the system's text input (with its on-screen keyboard and input method) for a focused field, at
// the field's place on screen so a composition window opens beside it.
void Window::Impl::FollowFocus() {
    InputField* field = pointer.Focused();
    // Called after every pointer event and handled key, so it must do nothing while the focus
    // stays put.
    if (field == textInputFor) return;
    textInputFor = field;
    if (field == nullptr) {
        SDL_StopTextInput();
        return;
    }
    // A field that is not in the tree has no place to report, yet text input still starts for it.
    if (const UiElement* e = FreshTree().Find(field->gameObject())) {
        const CanvasSpace space = PointerCanvasSpace();
        // Canvas y runs up from the bottom, SDL's down from the top, so the rectangle's top is its
        // upper canvas edge. With scale 2 and height 720, a field at y 100 and 40 tall gets top
        // 720 - 140 * 2 = 440 and height 80.
        SDL_Rect r{static_cast<int>(e->area.x * space.scale),
                   static_cast<int>(space.screenHeight - (e->area.y + e->area.height) * space.scale),
                   static_cast<int>(e->area.width * space.scale),
                   static_cast<int>(e->area.height * space.scale)};
        SDL_SetTextInputRect(&r);
    }
    SDL_StartTextInput();
}

void Window::Impl::Render() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0 || minimised) return; // nothing to see; keep the GPU idle
    const CanvasSpace space = CanvasSpace::ForScreen(w, h);
    UiInput::Of(world).canvasSize = space.canvasSize;
    tree.Rebuild(world, space.canvasSize);
    treeFresh = false; // pointers use window points, which may differ from drawable pixels
    if (picturePass) picturePass();
    renderer->Begin(w, h, options.clearColor);
    if (worldPass) {
        worldPass(w, h);
        renderer->Resume(w, h);
    }
    const UiStyle& style = UiStyle::Of(world);
    FontScript han = options.hanScript;
    if (style.hanShapes) {
        static constexpr FontScript BY_SHAPES[] = {FontScript::Japanese, FontScript::Korean,
                                                   FontScript::SimplifiedChinese,
                                                   FontScript::TraditionalChinese};
        han = BY_SHAPES[static_cast<size_t>(*style.hanShapes)];
    }
    painter->Paint(tree, space, style, han, options.buttonColor, frames);
    if (captureRequested) {
        capture.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        renderer->ReadPixels(w, h, capture.data());
        captureRequested = false;
        hasCapture = true;
    }
    renderer->End();
    SDL_GL_SwapWindow(window);
    texts->EndFrame();
    ++frames;
}

Window::Window(World& world, WindowOptions options)
    : impl(std::make_unique<Impl>(world, *this, std::move(options))) {
    // Called here rather than in Impl's constructor: if it throws, impl is already complete and
    // its destructor closes whatever was opened.
    impl->Open();
}

// Defined here because deleting Impl needs its full type, which the header only declares.
Window::~Window() = default;

// Takes effect at the next Render, unless the style names its own shapes.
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
// The tree as last built, by Render or by a later pointer event; asking for it does not refresh
// it.
const UiTree& Window::Tree() const {
    return impl->tree;
}
void Window::SetWorldPass(std::function<void(int, int)> pass) {
    impl->worldPass = std::move(pass);
}

void Window::SetPicturePass(std::function<void()> pass) {
    impl->picturePass = std::move(pass);
}
void Window::SetPicture(const std::string& source, unsigned texture, int width, int height) {
    impl->painter->SetPicture(source, texture, width, height);
}

uint64_t Window::FramesDrawn() const {
    return impl->frames;
}
uint64_t Window::TextRenders() const {
    return impl->texts->Renders();
}
// Clearing hasCapture lets a caller wait for the new picture. Until then Capture still returns the
// old bytes, and repeated requests before a frame yield one capture.
void Window::RequestCapture() {
    impl->captureRequested = true;
    impl->hasCapture = false;
}
bool Window::HasCapture() const {
    return impl->hasCapture;
}
// The next capture writes into this same vector, so copy it to keep a picture.
const std::vector<uint8_t>& Window::Capture() const {
    return impl->capture;
}

} // namespace moorwake::engine
