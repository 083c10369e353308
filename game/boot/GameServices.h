// The per-World services of the game: settings, storage, tables and the state that outlives scenes.
#pragma once

#include "game/boot/AppConfig.h"

#include <filesystem>
#include <memory>

namespace moorwake::engine {
class World;
class DataDirectory;
class DataDirectoryLock;
class StorageDatabase;
class PreferenceStore;
class SaveStore;
} // namespace moorwake::engine

namespace moorwake::game {

class DataPool;
class GameManagerStatics;

class GameServices {
  public:
    // Locks the data directory and opens its database; throws DataDirectoryInUse when another client holds
    // it, StorageError when the directory cannot be made or opened.
    GameServices(engine::World& world, AppConfig config);
    ~GameServices();

    const AppConfig& Config() const { return config; }
    // The user's data directory, made at start-up.
    const std::filesystem::path& DataDir() const;
    engine::PreferenceStore& Prefs() { return *prefs; }
    engine::SaveStore& Saves() { return *saves; }
    DataPool& Data() { return *dataPool; }
    GameManagerStatics& Statics() { return *statics; }

  private:
    AppConfig config;
    std::unique_ptr<engine::DataDirectory> directory;
    std::unique_ptr<engine::DataDirectoryLock> lock;
    std::unique_ptr<engine::StorageDatabase> database;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::SaveStore> saves;
    std::unique_ptr<DataPool> dataPool;
    std::unique_ptr<GameManagerStatics> statics;
};

// The game's services of a World; the World must have been set up with InstallGame.
GameServices& Services(engine::World& world);

} // namespace moorwake::game
