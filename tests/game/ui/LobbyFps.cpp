// Frames per second of the real lobby, and of the lobby under its options popup, in the real window at
// 1280x720 (a measurement, not a test): LobbyFps [frames]. Run it on the optimised build.
#include "../boot/BootFixture.h"
#include "engine/platform/Window.h"
#include "game/ui/lobby/Popups.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace moorwake;

namespace {
// Frames per wall-clock second, and the processor time of all threads (the software GL's too) per frame,
// which a busy machine disturbs less.
struct Rate {
    double framesPerSecond;
    double cpuMsPerFrame;
};
Rate Measure(engine::World& world, int frames) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    for (int i = 0; i < frames; ++i)
        world.Step(1.0 / 60.0);
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return Rate{frames / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                cpu * 1000.0 / frames};
}
} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    game::AppConfig cfg;
    cfg.autoConfirmLanguage = "eng";
    const auto dir = testkit::FreshDir("lobby-fps");
    int result = 0;
    {
        testkit::GameWorld game(dir, cfg);
        try {
            engine::Window window(*game.world, engine::WindowOptions{});
            if (!game.BootToLobby()) {
                std::fprintf(stderr, "the lobby did not load\n");
                result = 1;
            } else {
                Measure(*game.world, 60); // warm the label images
                const Rate lobby = Measure(*game.world, frames);
                game.world->FindComponent<game::PopupMgr>()->ShowPopup(game::PopupType::Option);
                Measure(*game.world, 60);
                const Rate options = Measure(*game.world, frames);
                std::printf(
                    "lobby %dx%d: %.1f frames/s (%.1f ms processor time a frame); with the options popup: "
                    "%.1f frames/s (%.1f ms); %llu label renders\n",
                    window.PixelWidth(), window.PixelHeight(), lobby.framesPerSecond, lobby.cpuMsPerFrame,
                    options.framesPerSecond, options.cpuMsPerFrame,
                    static_cast<unsigned long long>(window.TextRenders()));
            }
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "no window: %s\n", ex.what());
            result = 1;
        }
    }
    std::filesystem::remove_all(dir);
    return result;
}
