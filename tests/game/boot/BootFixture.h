// A game World on a manual clock with its own temporary data directory.
#pragma once

#include "engine/core/World.h"
#include "game/boot/AppConfig.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/scenes/BootScene.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace moorwake::testkit {

inline std::filesystem::path FreshDir(const std::string& tag) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("moorwake-" + tag + "-" + std::to_string(rd()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct GameWorld {
    explicit GameWorld(std::filesystem::path dataDir, game::AppConfig cfg = {}, int memoryMB = 4096,
                       uint32_t seed = 1) {
        engine::WorldOptions o;
        o.name = dataDir.filename().string();
        o.clock = std::make_unique<engine::ManualClock>();
        o.seed = seed;
        o.systemMemoryMB = memoryMB;
        world = std::make_unique<engine::World>(std::move(o));
        cfg.assetDir = MOORWAKE_ASSET_DIR;
        cfg.dataDir = dataDir;
        cfg.systemMemoryMB = memoryMB;
        cfg.versionHost = "127.0.0.1";
        cfg.versionPort = 1; // nothing listens there: the check fails fast and the boot goes on
        cfg.versionConnectTimeout = std::chrono::milliseconds(300);
        cfg.adInitDelay = std::chrono::milliseconds(0);
        game::InstallGame(*world, std::move(cfg));
    }
    game::GameManagerStatics& Statics() { return game::Services(*world).Statics(); }
    // Boots through "Boot" until "Lobby" is loaded; steps real-time-ish so the threads get to report.
    bool BootToLobby(int maxFrames = 3000) {
        world->LoadScene("Boot");
        return RunUntil([this] { return world->ActiveSceneName() == "Lobby"; }, maxFrames);
    }
    template <typename F> bool RunUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world->Step(1.0 / 60.0);
            if (i % 10 == 9)
                std::this_thread::sleep_for(std::chrono::milliseconds(1)); // let worker threads run
        }
        return done();
    }
    std::unique_ptr<engine::World> world;
};

} // namespace moorwake::testkit
