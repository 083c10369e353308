// The game client: flags, embedded servers, the World and its frame loop.
#include "ClientOptions.h"

#include "HeadlessPlayer.h"
#include "engine/core/World.h"
#include "game/boot/Init.h"
#include "game/scenes/BootScene.h"
#include "netsvc/host/EmbeddedServer.h"
#include "netsvc/transport/EnetClientTransport.h"
#include "versionsvc/VersionServer.h"

#include <spdlog/logger.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

#ifdef MOORWAKE_HAS_WINDOW
#include "engine/platform/Window.h"
#endif

namespace {
// Set by SIGINT/SIGTERM; the only process-wide state, and it belongs to this program's main alone.
volatile std::sig_atomic_t stopSignal = 0;
void OnSignal(int) {
    stopSignal = 1;
}
} // namespace

int main(int argc, char** argv) {
    using namespace moorwake;
    apps::ClientOptions options;
    int exitCode = 0;
    if (!apps::ParseClientOptions(argc, argv, options, exitCode)) return exitCode;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::unique_ptr<versionsvc::VersionServer> embeddedVersion;
    if (!options.versionServerGiven) {
        versionsvc::VersionServerSettings vs;
        vs.bindAddress = "127.0.0.1";
        vs.port = 0;
        vs.currentVersion = options.config.verText;
        embeddedVersion = std::make_unique<versionsvc::VersionServer>(vs);
        embeddedVersion->Start();
        options.config.versionHost = "127.0.0.1";
        options.config.versionPort = embeddedVersion->Port();
    }

    std::unique_ptr<netsvc::EmbeddedServer> embeddedRooms;
    if (!options.roomServerGiven) {
        netsvc::ServerSettings rs;
        rs.regions = {"asia", "eu", "ru", "kr", "usw"};
        embeddedRooms = std::make_unique<netsvc::EmbeddedServer>(0, rs);
        options.config.roomServerHost = "127.0.0.1";
        options.config.roomServerPort = embeddedRooms->Port();
    }
    // The program chooses the link: ENet to the room server.
    options.config.netTransportFactory = [host = options.config.roomServerHost,
                                          port = options.config.roomServerPort] {
        return std::make_unique<netsvc::EnetClientTransport>(netsvc::EnetClientOptions{host, port});
    };
    engine::WorldOptions wo;
    wo.name = "moorwake";
    wo.logToStdout = true;
    wo.systemMemoryMB = options.config.systemMemoryMB;
    engine::World world(std::move(wo));
    if (options.headless) world.SetFrameRateCap(options.headlessFps);

    int result = 0;
    int lobbyFrames = -1;
    auto tick = world.renderPhase.Subscribe([&] {
        if (stopSignal != 0) world.Quit();
        // Quit after the lobby's first whole frame, so its screens have filled themselves.
        if (lobbyFrames >= 0 && ++lobbyFrames >= 2) world.Quit();
        if (options.maxSeconds > 0 && world.GetTime().unscaledTime >= options.maxSeconds) world.Quit();
    });
    auto lobby = world.sceneLoaded.Subscribe([&](const std::string& scene) {
        if (scene == "Lobby" && options.exitInLobby) lobbyFrames = 0;
    });
    engine::Subscription bootFailed;
    auto bootHook = world.sceneLoaded.Subscribe([&](const std::string& scene) {
        if (scene != "Boot") return;
        if (auto* init = world.FindComponent<game::Init>()) {
            bootFailed = init->OnBootFailed.Subscribe([&](const std::string&) {
                result = 2;
                world.Quit();
            });
        }
    });

    std::unique_ptr<apps::HeadlessPlayer> player;
    if (options.headless) player = std::make_unique<apps::HeadlessPlayer>(world, options.play);
    try {
        game::StartGame(world, options.config);
    } catch (const std::exception& ex) {
        world.Log().error("start-up failed: {}", ex.what());
        return 1;
    }
#ifdef MOORWAKE_HAS_WINDOW
    std::unique_ptr<engine::Window> window;
    if (!options.headless) {
        try {
            window = std::make_unique<engine::Window>(world, engine::WindowOptions{});
        } catch (const std::exception& ex) {
            world.Log().error("no window ({}); running headless", ex.what());
        }
    }
#else
    if (!options.headless) world.Log().warn("this build has no window; running headless");
#endif
    world.RunLoop();
    world.Log().info("exit: {}", result);
    return result;
}
