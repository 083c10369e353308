// A scripted match moment for screenshots, image checks and the benchmark: the island, five humans in
// different skins, the T-Rex, a ghost, items, a spear in flight and an explosion, built as a draw list with
// no server.
#pragma once

#include "engine/anim/CharacterAnimator.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/render/IslandShape.h"

#include <string>
#include <vector>

namespace moorwake::apps {

enum class ScriptedView {
    Match, // a living human's camera by day
    Night, // the same at night
    Ghost, // a dead human's camera: the ghost layer shows
    Skins, // the 32 skins side by side, as the skin shop would line them up
};

// What the scene takes from the map asset: the island's rectangle (minX, minZ, maxX, maxZ) and the cage.
struct MapLayout {
    glm::vec4 bounds;
    glm::vec3 cage;
};
// Throws std::runtime_error naming the file when it cannot be read or lacks those fields.
MapLayout ReadMapLayout(const std::string& path);

// Throws std::invalid_argument for a name other than "match", "night", "ghost" or "skins".
ScriptedView ScriptedViewNamed(const std::string& name);

class MatchSceneScript {
  public:
    // Loads the art into the renderer's meshes and builds the island inside the map's bounds.
    MatchSceneScript(engine::render::GpuMeshes& meshes, const std::string& artDirectory,
                     const std::string& mapFile = MOORWAKE_MAP_FILE);

    // The frame at `seconds` after the scene starts (the characters' clips are stepped up to it).
    void Build(ScriptedView view, float seconds, engine::render::DrawList& out);

    const engine::render::IslandShape& Island() const { return island; }

  private:
    struct Actor {
        int skin = -1; // -1: the T-Rex
        glm::vec3 from, to;
        float speed;
        bool ghost = false;
        std::string action; // a trigger fired at actionAt
        float actionAt = 0.0f;
    };

    void AddWorld(engine::render::DrawList& out) const;
    void BuildSkins(float seconds, engine::render::DrawList& out) const;
    void AddActor(const Actor& actor, float seconds, engine::render::DrawList& out, glm::vec3& where) const;
    glm::vec3 Ground(float x, float z) const;

    MapLayout map;
    engine::render::IslandShape island;
    engine::render::ArtLibrary art;
    // Per chunk: the full mesh, the one drawn far from the camera, and the minimap's.
    std::vector<engine::render::MeshHandle> terrain, terrainFar, terrainMinimap;
    std::vector<engine::render::InstanceBatch> props;
    std::vector<engine::render::DrawItem> items;
    std::vector<Actor> actors;
};

} // namespace moorwake::apps
