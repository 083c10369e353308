// The game client: flags, embedded servers, the World and its frame loop.
#include "ClientOptions.h"

#include "HeadlessPlayer.h"
#include "accountsvc/AccountServer.h"
#include "cli/CommandLine.h"
#include "engine/core/World.h"
#include "engine/storage/DataDirectoryLock.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/scenes/BootFailureNotice.h"
#include "game/scenes/BootScene.h"
#include "game/services/AccountLink.h"
#include "netsvc/host/EmbeddedServer.h"
#include "netsvc/transport/EnetClientTransport.h"
#include "versionsvc/VersionServer.h"

#include <spdlog/logger.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>

#ifdef MOORWAKE_HAS_WINDOW
#include "engine/platform/Window.h"
#endif
#ifdef MOORWAKE_HAS_AUDIO
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#endif
#ifdef MOORWAKE_HAS_SCREENSHOT
#include "MatchView.h"
#include "Screenshot.h"
#include "SkinPreviewPass.h"
#include "game/view/MatchControls.h"
#endif

namespace {
// Set by SIGINT, SIGTERM and SIGHUP (a closed terminal): each quits the way the window's close does, saving
// first. The only process-wide state, and it belongs to this program's main alone.
volatile std::sig_atomic_t stopSignal = 0;
void OnSignal(int) {
    stopSignal = 1;
}
} // namespace

int main(int argc, char** argv) {
    using namespace moorwake;
#ifdef MOORWAKE_HAS_SCREENSHOT
    if (apps::WantsScreenshot(argc, argv)) {
        apps::ScreenshotOptions shot;
        int shotExit = 0;
        return apps::ParseScreenshotOptions(argc, argv, shot, shotExit) ? apps::RunScreenshot(shot)
                                                                        : shotExit;
    }
#endif
    apps::ClientOptions options;
    int exitCode = 0;
    if (!apps::ParseClientOptions(argc, argv, options, exitCode)) return exitCode;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);

    std::unique_ptr<versionsvc::VersionServer> embeddedVersion;
    std::unique_ptr<netsvc::EmbeddedServer> embeddedRooms;
    try {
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
        if (!options.roomServerGiven) {
            netsvc::ServerSettings rs;
            rs.regions = {"asia", "eu", "ru", "kr", "usw"};
            embeddedRooms =
                std::make_unique<netsvc::EmbeddedServer>(options.embeddedPort, rs, options.embeddedBind);
            options.config.roomServerHost = "127.0.0.1";
            options.config.roomServerPort = embeddedRooms->Port();
            // Others on the network join this room server with --room-server <this machine's address>:PORT.
            std::printf("embedded room server listening on UDP %s:%u\n", options.embeddedBind.c_str(),
                        static_cast<unsigned>(embeddedRooms->Port()));
            std::fflush(stdout);
        }
    } catch (const std::exception& ex) {
        apps::PrintError(apps::PROGRAM, std::string("cannot start the embedded servers: ") + ex.what());
        return apps::EXIT_FAILED;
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
    world.Log().set_level(options.logLevel);
    if (options.headless) world.SetFrameRateCap(options.headlessFps);
#ifdef MOORWAKE_HAS_AUDIO
    // A headless client keeps the World's silent backend and never opens a sound device.
    if (!options.headless) engine::Audio(world).SetBackend(engine::OpenSdlMixerBackend(world.Log()));
#endif

    int result = apps::EXIT_OK;
    int lobbyFrames = -1;
    // Frames and seconds spent in each scene, logged at exit: the frame rate a player saw in each.
    std::map<std::string, std::pair<int64_t, double>> sceneFrames;
    auto tick = world.renderPhase.Subscribe([&] {
        auto& [frames, seconds] = sceneFrames[world.ActiveSceneName()];
        ++frames;
        seconds += world.GetTime().unscaledDeltaTime;
        if (stopSignal != 0) world.Quit();
        // Quit after the lobby's first whole frame, so its screens have filled themselves.
        if (lobbyFrames >= 0 && ++lobbyFrames >= 2) world.Quit();
        if (options.maxSeconds > 0 && world.GetTime().unscaledTime >= options.maxSeconds) world.Quit();
    });
    auto lobby = world.sceneLoaded.Subscribe([&](const std::string& scene) {
        if (scene == "Lobby" && options.exitInLobby) lobbyFrames = 0;
    });
    // A boot that cannot go on: one line on stderr, exit code EXIT_FAILED. A headless run quits at once; a
    // window keeps showing the reason until the player closes it.
    engine::Subscription bootFailed;
    auto onBootFailed = [&](const std::string& reason) {
        apps::PrintError(apps::PROGRAM, "cannot start: " + reason);
        result = apps::EXIT_FAILED;
        if (options.headless) world.Quit();
    };
    auto bootHook = world.sceneLoaded.Subscribe([&](const std::string& scene) {
        if (scene != "Boot") return;
        auto* failure = world.FindComponent<game::BootFailureNotice>();
        if (failure == nullptr) return;
        if (failure->Failed()) {
            onBootFailed(failure->Reason());
        } else {
            bootFailed = failure->OnFailed.Subscribe(onBootFailed);
        }
    });

#ifdef MOORWAKE_HAS_WINDOW
    // Before the game starts, so that art or shaders that cannot be used stop the client before the boot
    // reads or saves the profile.
    std::unique_ptr<engine::Window> window;
    if (!options.headless) {
        try {
            window = std::make_unique<engine::Window>(world, engine::WindowOptions{});
        } catch (const std::exception& ex) {
            world.Log().error("no window ({}); running headless", ex.what());
        }
    }
#ifdef MOORWAKE_HAS_SCREENSHOT
    std::unique_ptr<apps::MatchView> matchView;
    std::unique_ptr<game::MatchControls> matchControls;
    std::unique_ptr<apps::SkinPreviewPass> skinPreviews;
    if (window) {
        try {
            skinPreviews = std::make_unique<apps::SkinPreviewPass>(world, *window, options.artDirectory,
                                                                   options.shaderDirectory);
            const auto assets = options.config.assetDir;
            matchView = std::make_unique<apps::MatchView>(world, *window, options.artDirectory,
                                                          (assets / "maps" / "moor_island.json").string(),
                                                          options.shaderDirectory);
        } catch (const std::exception& ex) {
            world.Log().error("the window's art cannot be used: {}", ex.what());
            apps::PrintError(apps::PROGRAM, std::string("cannot start: ") + ex.what());
            world.Log().info("exit: {}", apps::EXIT_FAILED);
            return apps::EXIT_FAILED;
        }
    }
#endif
#else
    if (!options.headless) world.Log().warn("this build has no window; running headless");
#endif
    std::unique_ptr<apps::HeadlessPlayer> player;
    if (options.headless) player = std::make_unique<apps::HeadlessPlayer>(world, options.play);
    try {
        game::StartGame(world, options.config);
    } catch (const engine::DataDirectoryInUse& ex) {
        world.Log().error("{}", ex.what());
        apps::PrintError(apps::PROGRAM, ex.what());
        return apps::EXIT_FAILED;
    } catch (const std::exception& ex) {
        world.Log().error("start-up failed: {}", ex.what());
        apps::PrintError(apps::PROGRAM, std::string("cannot start: ") + ex.what());
        return apps::EXIT_FAILED;
    }
    // The embedded account service keeps its SQLite file in the data directory, so it starts only once the
    // directory is this client's (a second client on it was turned away above, having touched nothing).
    std::unique_ptr<accountsvc::AccountServer> embeddedAccounts;
    if (!options.accountServerGiven) {
        try {
            accountsvc::AccountServerSettings as;
            as.bindAddress = "127.0.0.1";
            as.port = 0;
            as.threads = 2;
            as.store.dataDir = (game::Services(world).DataDir() / "account-service").string();
            embeddedAccounts = std::make_unique<accountsvc::AccountServer>(as);
            embeddedAccounts->Start();
            game::AccountLink::SetAddress(world, {"127.0.0.1", embeddedAccounts->Port()});
        } catch (const std::exception& ex) {
            apps::PrintError(apps::PROGRAM,
                             std::string("cannot start the embedded account service: ") + ex.what());
            return apps::EXIT_FAILED;
        }
    }
#ifdef MOORWAKE_HAS_SCREENSHOT
    if (window) matchControls = std::make_unique<game::MatchControls>(world, window->Tree());
#endif
    world.RunLoop();
    // A quit is the last save point: what still cannot be saved (a full disk) is lost, and the run says so.
    if (auto* services = world.FindService<game::GameServices>()) {
        if (const auto unsaved = services->Statics().FinalSave()) {
            apps::PrintError(apps::PROGRAM, *unsaved);
            result = apps::EXIT_FAILED;
        }
    }
    // A headless player whose lobby button ended in an error notice did not play what it was asked to.
    if (result == apps::EXIT_OK && player && player->Failed()) {
        apps::PrintError(apps::PROGRAM, "the lobby answered with an error notice: " + player->Failure());
        result = apps::EXIT_FAILED;
    }
    for (const auto& [scene, count] : sceneFrames) {
        if (count.second > 0.0)
            world.Log().info("frames: {} {} in {:.1f} s ({:.1f} per second)", scene, count.first,
                             count.second, static_cast<double>(count.first) / count.second);
    }
    world.Log().info("exit: {}", result);
    return result;
}
