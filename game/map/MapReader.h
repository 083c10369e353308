// Reads a map asset (JSON) into geometry and ground-placed points, and refuses maps that cannot be played.
#pragma once

#include "game/map/MapAsset.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>

namespace moorwake::game {

// Throws MapError naming the file for a missing or malformed file, a value out of range, a point off the
// terrain or in deep water, and a point inside an obstacle.
MapAsset ReadMapFile(const std::filesystem::path& file);
// `source` names the document in errors.
MapAsset ParseMap(const nlohmann::json& document, const std::string& source);
// The placement rules alone, on an already built asset.
void ValidateMap(const MapAsset& map, const std::string& source);

} // namespace moorwake::game
