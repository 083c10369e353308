// Loads the map and puts it into the World's physics.
#include "game/map/MapPhysics.h"

#include "engine/physics/ContactReceiver.h"
#include "engine/physics/WorldPhysics.h"
#include "game/map/MapReader.h"

namespace moorwake::game {

void MapPhysics::Awake() {
    map = std::make_unique<MapAsset>(ReadMapFile(file));
    colliders = std::make_unique<MapColliders>(engine::Physics(world()), map->geometry,
                                               engine::TriggerCallsOnVisitors(engine::layers::WATER));
}

void MapPhysics::OnDestroy() {
    colliders.reset();
}

} // namespace moorwake::game
