// Frames per second of an idle lobby-like screen in the real window (a measurement, not a test).
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace moorwake::engine;

// Builds the screen first, then opens a window on the world and times a run of steps. The first
// argument sets the number of timed frames, 600 without one.
int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    // Declared outside the try block so that it outlives the window, which refers to it.
    World world;
    auto place = [&](GameObject& o, Vec2 min, Vec2 max, Vec2 pos, Vec2 size) {
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = min;
        r.anchorMax = max;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
    };
    auto& bar = world.CreateObject("TopBar");
    // Stretched across the full width. With a centred pivot, moving down by 60 puts the 120-high
    // bar flush with the top edge.
    place(bar, {0, 1}, {1, 1}, {0, -60}, {0, 120});
    bar.AddComponent<Image>().color = Color{0.1f, 0.1f, 0.1f, 0.8f};
    const char* labels[] = {"NicknameTxt", "LevelTxt", "CornTxt", "VerTxt"};
    for (int i = 0; i < 4; ++i) {
        auto& o = world.CreateObject(labels[i]);
        o.transform().SetParent(&bar.transform());
        // Anchored at the bar's left middle. Centres 420 apart with a width of 400 leave gaps of
        // 20.
        place(o, {0, 0.5f}, {0, 0.5f}, {220.0f + 420.0f * static_cast<float>(i), 0}, {400, 100});
        o.AddComponent<Text>().text = std::string(labels[i]) + " 12345";
    }
    const char* buttons[] = {"Random match", "Private room", "Skins", "Options", "Reward"};
    for (int i = 0; i < 5; ++i) {
        auto& o = world.CreateObject(buttons[i]);
        // Offsets from the bottom middle run from -800 to 800 in steps of 400, which leaves 40
        // between buttons 360 wide.
        place(o, {0.5f, 0}, {0.5f, 0}, {-800.0f + 400.0f * static_cast<float>(i), 200}, {360, 140});
        o.AddComponent<Button>();
        auto& t = world.CreateObject("Txt");
        t.transform().SetParent(&o.transform());
        t.AddComponent<Text>().text = buttons[i];
    }
    try {
        Window window(world, WindowOptions{});
        // Run before the clock starts, so first-time text rendering stays out of the measured
        // rate.
        for (int i = 0; i < 30; ++i)
            world.Step(); // warm the label images
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i)
            world.Step();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The render count belongs to the window's whole life and so includes the warm-up frames,
        // while the rate covers the timed ones alone: 600 frames in 10 s print as 60.0.
        std::printf("%d frames at %dx%d in %.3f s: %.1f frames/s, %llu label renders\n", frames,
                    window.PixelWidth(), window.PixelHeight(), seconds, frames / seconds,
                    static_cast<unsigned long long>(window.TextRenders()));
    } catch (const std::exception& ex) {
        // Opening the window can throw where there is no usable video; the exit code then tells a
        // script that nothing was measured.
        std::fprintf(stderr, "no window: %s\n", ex.what());
        return 1;
    }
    return 0;
}
