// Creation of the game's per-World services.
#include "game/boot/GameServices.h"

#include "engine/core/World.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/DataDirectoryLock.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/StorageDatabase.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"

#include <stdexcept>

namespace moorwake::game {

GameServices::GameServices(engine::World& world, AppConfig cfg) : config(std::move(cfg)) {
    directory = std::make_unique<engine::DataDirectory>(config.dataDir);
    // Before the database is opened: a second client must not touch a profile another one is playing.
    lock = std::make_unique<engine::DataDirectoryLock>(*directory);
    engine::StorageOptions options;
    database = std::make_unique<engine::StorageDatabase>(*directory, options);
    prefs = std::make_unique<engine::PreferenceStore>(*database);
    saves = std::make_unique<engine::SaveStore>(*database);
    // The table reader asks the options for the current language; statics exist before any table is read.
    dataPool =
        std::make_unique<DataPool>(config.assetDir / "Data", [this] { return statics->LanguageHeader(); });
    statics = std::make_unique<GameManagerStatics>(world, config, *dataPool, *saves, *prefs);
}

// Defaulted here because deleting the unique_ptr members needs their full types, which the header
// only forward-declares.
GameServices::~GameServices() = default;

const std::filesystem::path& GameServices::DataDir() const {
    return directory->Path();
}

GameServices& Services(engine::World& world) {
    auto* services = world.FindService<GameServices>();
    if (services == nullptr) throw std::logic_error("the World has no game services");
    return *services;
}

} // namespace moorwake::game
