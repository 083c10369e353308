// The loaded map of a scene as a component: its asset, and its colliders in the World's physics for as
// long as the component lives. Water tells the characters that wade in (ContactReceiver on their objects).
#pragma once

#include "engine/core/Component.h"
#include "game/map/MapAsset.h"
#include "game/map/MapColliders.h"

#include <filesystem>
#include <memory>

namespace moorwake::game {

class MapPhysics : public engine::Component {
  public:
    std::filesystem::path file; // set before Awake; a map that cannot be played throws MapError there

    void Awake() override;
    void OnDestroy() override;

    const MapAsset& Map() const { return *map; }
    MapColliders& Colliders() { return *colliders; }

  private:
    std::unique_ptr<MapAsset> map;
    std::unique_ptr<MapColliders> colliders;
};

} // namespace moorwake::game
