// Keeps built navigation meshes on disk, keyed by a hash of the geometry and settings they came from.
#pragma once

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavSettings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace moorwake::engine {

// Changes whenever the geometry, the settings or the file layout change, so a stale file is never used.
uint64_t NavCacheKey(const NavGeometry& geometry, const NavSettings& settings);

class NavMeshCache {
  public:
    explicit NavMeshCache(std::filesystem::path directory) : directory(std::move(directory)) {}

    std::optional<std::vector<uint8_t>> Load(uint64_t key) const;
    // Writes beside the final name and renames, so a crash never leaves half a file under the key.
    bool Store(uint64_t key, const std::vector<uint8_t>& data) const;
    std::filesystem::path FileFor(uint64_t key) const;

  private:
    std::filesystem::path directory;
};

} // namespace moorwake::engine
