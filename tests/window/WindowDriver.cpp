// Mouse events through SDL's queue, frames read back from the window, PNG copies on request.
#include "WindowDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiTree.h"

#include <SDL.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace moorwake::testkit {

namespace {
void PushButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}
} // namespace

bool WindowDriver::Open(engine::World& w, int width, int height, std::string* why) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    world = &w;
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    try {
        window = std::make_unique<engine::Window>(w, options);
    } catch (const std::exception& ex) {
        if (why != nullptr) *why = ex.what();
        return false;
    }
    return true;
}

void WindowDriver::Frames(int n) {
    for (int i = 0; i < n; ++i)
        stepFrame();
}

bool WindowDriver::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        stepFrame();
        if (i % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

const engine::UiElement* WindowDriver::Element(const std::string& name) const {
    const engine::GameObject* object = world != nullptr ? world->Find(name) : nullptr;
    return object != nullptr && window ? window->Tree().Find(*object) : nullptr;
}

bool WindowDriver::Point(const std::string& name, int& x, int& y, float up, float across) const {
    const engine::UiElement* e = Element(name);
    if (e == nullptr) return false;
    // Canvas y points up, the window's down.
    const engine::CanvasSpace space = window->PointerCanvas();
    x = static_cast<int>((e->area.x + e->area.width * across) * space.scale);
    y = static_cast<int>(space.screenHeight - (e->area.y + e->area.height * up) * space.scale);
    return true;
}

bool WindowDriver::Click(const std::string& name) {
    int x = 0, y = 0;
    if (!Point(name, x, y)) return false;
    PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    PushButton(SDL_MOUSEBUTTONUP, x, y);
    Frames(3);
    return true;
}

bool WindowDriver::Drag(const std::string& name, int dx, int steps) {
    int x = 0, y = 0;
    if (!Point(name, x, y) || steps < 1) return false;
    PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.state = SDL_BUTTON_LMASK;
        motion.motion.x = x + dx * i / steps;
        motion.motion.y = y;
        motion.motion.xrel = dx / steps;
        SDL_PushEvent(&motion);
        Frames(1);
    }
    PushButton(SDL_MOUSEBUTTONUP, x + dx, y);
    Frames(2);
    return true;
}

void WindowDriver::Type(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        size_t len = 1;
        while (i + len < utf8.size() && (static_cast<unsigned char>(utf8[i + len]) & 0xC0U) == 0x80U)
            ++len;
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        utf8.copy(event.text.text, std::min(len, sizeof event.text.text - 1), i);
        SDL_PushEvent(&event);
        i += len;
    }
    Frames(1);
}

void WindowDriver::Key(const std::string& name) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) throw std::invalid_argument("no key named " + name);
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&event);
    }
    Frames(3);
}

bool WindowDriver::Capture(const std::string& file) {
    window->RequestCapture();
    Frames(1);
    if (!window->HasCapture()) return false;
    if (const char* out = std::getenv("MOORWAKE_SCREENSHOT_DIR")) {
        const std::string path = std::string(out) + "/" + file;
        stbi_write_png(path.c_str(), window->PixelWidth(), window->PixelHeight(), 4, window->Capture().data(),
                       window->PixelWidth() * 4);
    }
    return true;
}

Pixel WindowDriver::At(int windowX, int windowY) const {
    const auto& c = window->Capture();
    // Drawable pixels per window point (1 unless the display is scaled).
    const float ratio = static_cast<float>(window->PixelHeight()) / window->PointerCanvas().screenHeight;
    const int px =
        std::clamp(static_cast<int>(static_cast<float>(windowX) * ratio), 0, window->PixelWidth() - 1);
    const int py =
        std::clamp(static_cast<int>(static_cast<float>(windowY) * ratio), 0, window->PixelHeight() - 1);
    const size_t at =
        (static_cast<size_t>(py) * static_cast<size_t>(window->PixelWidth()) + static_cast<size_t>(px)) * 4;
    if (at + 2 >= c.size()) return {};
    return Pixel{c[at], c[at + 1], c[at + 2]};
}

Pixel WindowDriver::Of(const std::string& name, float up, float across) const {
    int x = 0, y = 0;
    if (!Point(name, x, y, up, across)) return {};
    return At(x, y);
}

} // namespace moorwake::testkit
