// The real window without a display: draws labels and buttons, reads them back, and takes SDL input.
#include "engine/platform/Window.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace moorwake::engine;

namespace {
constexpr int WIDTH = 640;
constexpr int HEIGHT = 360; // a third of the reference canvas: one canvas unit is a third of a pixel
// Opaque black leaves every colour channel at zero, so a lit channel must come from something
// drawn. The button is pure blue for the same reason: red inside it can be read as its caption.
const Color BACKGROUND{0.0f, 0.0f, 0.0f, 1.0f};
const Color BUTTON{0.0f, 0.0f, 1.0f, 1.0f};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without a display the offscreen driver renders through EGL; a developer may pick another driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WorldOptions wo;
        wo.name = "window-test";
        // Time is moved by the tests, which pass a fixed step of 1/60 s, and not by the machine's
        // clock.
        wo.clock = std::make_unique<ManualClock>();
        world = std::make_unique<World>(std::move(wo));
        WindowOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.clearColor = BACKGROUND;
        options.buttonColor = BUTTON;
        try {
            window = std::make_unique<Window>(*world, options);
        } catch (const std::exception& ex) {
            // A skip in SetUp keeps the test body from running, so the tests can use window
            // without a null check. TearDown still runs, and there the reset of an empty pointer
            // does nothing.
            GTEST_SKIP() << "no video here: " << ex.what();
        }
    }
    void TearDown() override {
        // The window is hooked into the world's render phase and refers to the world, so it has to
        // go first.
        window.reset();
        world.reset();
    }

    RectTransform& Place(GameObject& object, Vec2 centre, Vec2 size) {
        auto& rect = object.AddComponent<RectTransform>();
        // With both anchors in the bottom-left corner, centre is a plain canvas coordinate.
        rect.anchorMin = rect.anchorMax = Vec2(0.0f, 0.0f);
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        return rect;
    }
    Text& Label(const char* name, const char* text, Vec2 centre, Vec2 size, Color color) {
        auto& object = world->CreateObject(name);
        Place(object, centre, size);
        auto& label = object.AddComponent<Text>();
        label.text = text;
        label.color = color;
        // At a third of a pixel per unit this is 24 pixels, large enough for glyph strokes to pass
        // the brightness limit in LitPixels.
        label.fontSize = 72.0f;
        return label;
    }
    // A button in the upper left quarter of the canvas, so a y axis the wrong way round would miss it.
    Button& StartButton(int& clicks) {
        // The button covers x 180 to 780 and y 690 to 930 on the canvas. The caption has no
        // rectangle of its own and so fills the button.
        auto& object = world->CreateObject("StartBtn");
        Place(object, {480, 810}, {600, 240});
        auto& button = object.AddComponent<Button>();
        auto& caption = world->CreateObject("StartTxt");
        caption.transform().SetParent(&object.transform());
        caption.AddComponent<Text>().text = "START";
        // The handler keeps a reference to the caller's counter, which must live as long as events
        // are stepped. The fixture has one clickSub, meant for one counted button per test.
        clickSub = button.onClick.Subscribe([&clicks] { ++clicks; });
        return button;
    }
    // Window coordinates (points, top-left origin) of a canvas point.
    SDL_Point ToWindow(Vec2 canvas) const {
        // Uses the pointer's canvas and not the pixel one, because window points and drawn pixels
        // can differ in number. Canvas (480, 810) becomes x 480 / 3 = 160 and y 360 - 270 = 90.
        const CanvasSpace space = window->PointerCanvas();
        return SDL_Point{static_cast<int>(canvas.x * space.scale),
                         static_cast<int>(space.screenHeight - canvas.y * space.scale)};
    }
    // Only queues the event; the window handles it during the next world Step. A failed ASSERT
    // leaves this helper but not the calling test, as in the helpers below.
    void Mouse(Uint32 type, SDL_Point at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = at.x;
        e.button.y = at.y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void Finger(Uint32 type, SDL_FingerID id, SDL_Point at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        // SDL gives touch positions as fractions of the window, so point (160, 90) becomes (0.25,
        // 0.25).
        e.tfinger.x = static_cast<float>(at.x) / WIDTH;
        e.tfinger.y = static_cast<float>(at.y) / HEIGHT;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // The captured frame's pixel at canvas coordinates.
    const uint8_t* Pixel(Vec2 canvas) const {
        // Needs a captured frame, so CaptureFrame comes first. Rows are stored from the top with
        // four bytes per pixel: canvas (200, 700) is column 66, row 126, which starts at byte (126
        // * 640 + 66) * 4. Points must lie above the bottom edge, since y 0 maps to row 360 and
        // the last row is 359.
        const int w = window->PixelWidth();
        const CanvasSpace space = CanvasSpace::ForScreen(w, window->PixelHeight());
        const int x = static_cast<int>(canvas.x * space.scale);
        const int y = static_cast<int>(space.screenHeight - canvas.y * space.scale);
        return &window->Capture()[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                                  4];
    }
    // Pixels in a canvas rectangle that are brighter than the background in the given channel.
    int LitPixels(UiRect area, int channel) const {
        int lit = 0;
        // Three canvas units are one pixel at this window size, so each pixel is sampled about
        // once. A 300x100 area takes 100 by 34 samples. The fixed limit of 96 out of 255 leaves
        // out the faint edges of glyphs.
        for (float y = area.y; y < area.y + area.height; y += 3.0f) {
            for (float x = area.x; x < area.x + area.width; x += 3.0f)
                lit += Pixel({x, y})[channel] > 96 ? 1 : 0;
        }
        return lit;
    }
    void CaptureFrame() {
        // The request has to come before the step, because the frame drawn in that step is the one
        // captured.
        window->RequestCapture();
        world->Step(1.0 / 60.0);
        ASSERT_TRUE(window->HasCapture());
    }

    // Declared before window, so that the window is also destroyed first if the fixture's members
    // are left to clean up.
    std::unique_ptr<World> world;
    std::unique_ptr<Window> window;
    Subscription clickSub;
};
} // namespace

TEST_F(WindowTest, DrawsLabelsInTheirColourAndButtonsUnderTheirCaptions) {
    Label("Title", "Moorwake", {960, 540}, {1200, 160}, Color{1.0f, 0.0f, 0.0f, 1.0f});
    Label("Thai", "ภาษาไทย", {1500, 200}, {500, 160}, Color{0.0f, 1.0f, 0.0f, 1.0f});
    Label("Japanese", "ゲーム", {400, 200}, {500, 160}, Color{0.0f, 1.0f, 0.0f, 1.0f});
    int clicks = 0;
    StartButton(clicks);
    CaptureFrame();

    const int red = 0, green = 1, blue = 2;
    // The area is the title's own rectangle: centre 960 less half of 1200 gives 360, and 540 less
    // 80 gives 460. The label areas below are derived the same way and do not overlap.
    EXPECT_GT(LitPixels({360, 460, 1200, 160}, red), 40) << "the title's glyphs are drawn, in red";
    // No green at all shows the text was tinted red and not left white.
    EXPECT_EQ(LitPixels({360, 460, 1200, 160}, green), 0);
    EXPECT_GT(LitPixels({1250, 120, 500, 160}, green), 20) << "Thai text takes the Thai font";
    EXPECT_GT(LitPixels({150, 120, 500, 160}, green), 20) << "kana take the CJK font";
    // The button is blue, its white caption is drawn over it, and the screen around is background.
    const uint8_t* buttonEdge = Pixel({200, 700});
    // This point is 20 units in from the button's left edge and 10 above its bottom, well away
    // from the caption.
    EXPECT_EQ(buttonEdge[blue], 255);
    EXPECT_EQ(buttonEdge[red], 0);
    // The button has no red, so red samples in its middle can come only from the white caption.
    EXPECT_GT(LitPixels({330, 760, 300, 100}, red), 10) << "white caption over the blue button";
    const uint8_t* empty = Pixel({1800, 1000});
    EXPECT_EQ(empty[red] + empty[green] + empty[blue], 0);
}

TEST_F(WindowTest, WarmScreenRendersNoNewTextUntilATextChanges) {
    auto& title = Label("Title", "Lobby", {960, 540}, {1200, 160}, Color{1, 1, 1, 1});
    for (int i = 0; i < 3; ++i)
        world->Step(1.0 / 60.0);
    // Three frames give the label time to be rendered once; from here on the count must stand
    // still while nothing changes.
    const uint64_t warm = window->TextRenders();
    EXPECT_GE(warm, 1u);
    for (int i = 0; i < 5; ++i)
        world->Step(1.0 / 60.0);
    EXPECT_EQ(window->TextRenders(), warm);
    title.color = Color{1, 0, 0, 1}; // a colour change reuses the image
    world->Step(1.0 / 60.0);
    EXPECT_EQ(window->TextRenders(), warm);
    title.text = "Corn 120";
    world->Step(1.0 / 60.0);
    EXPECT_EQ(window->TextRenders(), warm + 1);
    // One frame for each step so far: 3 + 5 + 1 + 1.
    EXPECT_EQ(window->FramesDrawn(), 10u);
}

TEST_F(WindowTest, MouseAndFingerPressTheButtonOnReleaseInside) {
    int clicks = 0;
    Button& button = StartButton(clicks);
    world->Step(1.0 / 60.0);
    const SDL_Point inside = ToWindow({480, 810});
    // The button covers window rows 50 to 130, and this point falls on row 260. With the y axis
    // the wrong way round, row 260 would mean canvas y 780, inside the button, and the row of the
    // inside point would mean 270, outside it.
    const SDL_Point outside = ToWindow({480, 300}); // same x, mirrored y: below the button

    Mouse(SDL_MOUSEBUTTONDOWN, inside);
    world->Step(1.0 / 60.0);
    EXPECT_EQ(clicks, 0) << "a press lands on release";
    Mouse(SDL_MOUSEBUTTONUP, inside);
    world->Step(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);

    // Four events go into one step and are handled in the order they were queued. The first pair
    // starts on the button and ends off it, and the second never touches it.
    Mouse(SDL_MOUSEBUTTONDOWN, inside);
    Mouse(SDL_MOUSEBUTTONUP, outside);
    Mouse(SDL_MOUSEBUTTONDOWN, outside);
    Mouse(SDL_MOUSEBUTTONUP, outside);
    world->Step(1.0 / 60.0);
    EXPECT_EQ(clicks, 1) << "released outside, or never on the button";

    // Down and up in the same step still make a full press.
    Finger(SDL_FINGERDOWN, 3, inside);
    Finger(SDL_FINGERUP, 3, inside);
    world->Step(1.0 / 60.0);
    EXPECT_EQ(clicks, 2);

    // Focus lost between down and up: the release that follows presses nothing.
    Mouse(SDL_MOUSEBUTTONDOWN, inside);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Mouse(SDL_MOUSEBUTTONUP, inside);
    world->Step(1.0 / 60.0);
    EXPECT_EQ(clicks, 2);

    button.SetInteractable(false);
    Mouse(SDL_MOUSEBUTTONDOWN, inside);
    Mouse(SDL_MOUSEBUTTONUP, inside);
    world->Step(1.0 / 60.0);
    EXPECT_EQ(clicks, 2);
}

namespace {
// Writes down each lifecycle call in order, so one comparison checks the order and the absence of
// repeats together.
struct LifecycleProbe : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
};
} // namespace

TEST_F(WindowTest, AppEventsReachTheWorldAndEscapeIsTheBackKey) {
    auto& probe = world->CreateObject("probe").AddComponent<LifecycleProbe>();
    int backs = 0;
    // Declared after backs, so the subscription ends before the counter its handler refers to.
    auto backSub = window->backPressed.Subscribe([&backs] { ++backs; });
    world->Step(1.0 / 60.0);
    probe.seen.clear(); // whatever the driver reported when the window opened

    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED); // repeated: one pause only
    world->Step(1.0 / 60.0);
    // Read after the step that handled the minimise events, so the next step alone decides whether
    // a hidden window still draws.
    const uint64_t framesWhileMinimised = window->FramesDrawn();
    world->Step(1.0 / 60.0);
    EXPECT_EQ(window->FramesDrawn(), framesWhileMinimised) << "nothing is drawn while minimised";
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    world->Step(1.0 / 60.0);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    // Zeroed fields make this a first press with repeat at 0. SDL copies an event when it is
    // pushed, so the same variable can be changed and queued again.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    key.key.repeat = 1; // held down: not a second press
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    world->Step(1.0 / 60.0);
    EXPECT_EQ(backs, 1);

    // Checked after the Escape presses: the back key by itself must not ask the world to quit.
    EXPECT_FALSE(world->QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    world->Step(1.0 / 60.0);
    EXPECT_TRUE(world->QuitRequested());
}

TEST_F(WindowTest, ClosingUnhooksFromTheWorld) {
    // Counted while the window is open; the comparison is relative, so other handlers of the phase
    // do not matter.
    const size_t hooks = world->renderPhase.HandlerCount();
    window.reset();
    EXPECT_EQ(world->renderPhase.HandlerCount(), hooks - 1);
    world->Step(1.0 / 60.0); // runs headless on
    // A second window in the same process after the first has closed.
    window = std::make_unique<Window>(*world, WindowOptions{});
    world->Step(1.0 / 60.0);
    // The new window counts its own frames from zero, without the steps run before it opened.
    EXPECT_EQ(window->FramesDrawn(), 1u);
}
