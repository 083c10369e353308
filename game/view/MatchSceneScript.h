// A scripted match moment for screenshots, image checks and the benchmark: the island, five humans in
// different skins, the T-Rex, a ghost, items, a spear in flight and an explosion, built as a draw list with
// no server.
#pragma once

#include "engine/anim/CharacterAnimator.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/render/IslandScene.h"
#include "game/map/MapAsset.h"

#include <memory>

#include <string>
#include <vector>

namespace moorwake::game {

enum class ScriptedView {
    Match, // a living human's camera by day
    Night, // the same at night
    Ghost, // a dead human's camera: the ghost layer shows
    Skins, // the 32 skins side by side, as the skin shop would line them up
};

// Throws std::invalid_argument for a name other than "match", "night", "ghost" or "skins".
ScriptedView ScriptedViewNamed(const std::string& name);

class MatchSceneScript {
  public:
    // Loads the art into the renderer's meshes and the island from the map asset. Throws game::MapError for a
    // map that cannot be read and anim::ModelFileError for missing art.
    MatchSceneScript(engine::render::MeshStore& meshes, const std::string& artDirectory,
                     const std::string& mapFile = MOORWAKE_MAP_FILE);

    // The frame at `seconds` after the scene starts (the characters' clips are stepped up to it).
    void Build(ScriptedView view, float seconds, engine::render::DrawList& out);

    const game::MapAsset& Map() const { return map; }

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

    game::MapAsset map;
    engine::render::ArtLibrary art;
    engine::render::IslandScene island;
    std::vector<engine::render::DrawItem> items;
    std::vector<Actor> actors;
};

} // namespace moorwake::game
