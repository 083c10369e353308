// The match as the windowed client sees it: each frame's draw list built from the World's characters, the
// pick-ups and bullets, and the island, with a camera following the local character and the minimap
// camera and icons the match screen's minimap describes.
#pragma once

#include "engine/anim/CharacterAnimator.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/render/IslandScene.h"
#include "game/map/MapAsset.h"
#include "game/view/MatchMinimap.h"

#include <memory>
#include <unordered_map>

namespace moorwake::engine {
class World;
class GameObject;
} // namespace moorwake::engine

namespace moorwake::game {
class CharMeal;
}

namespace moorwake::game {

class MatchWorldFrame {
  public:
    // Loads the art and the island from the map asset; throws game::MapError or anim::ModelFileError.
    MatchWorldFrame(engine::render::MeshStore& meshes, const std::string& artDirectory,
                    const std::string& mapFile);

    // Reads the characters' transforms, kinds, skins and motion flags and the pick-ups' and bullets' types
    // and transforms (never changes them), steps the characters' clips by `dt` and writes the frame; `night`
    // picks the lighting.
    void Build(const engine::World& world, float dt, bool night, engine::render::DrawList& out);

    size_t CharactersDrawn() const { return animators.size(); }
    MatchMinimap& Minimap() { return minimap; }

  private:
    void AddEatenHuman(const game::CharMeal& meal, float dt, engine::render::DrawList& out);

    game::MapAsset map;
    engine::render::ArtLibrary art;
    engine::render::IslandScene island;
    MatchMinimap minimap;
    // One animator per character object, dropped when the object goes.
    std::unordered_map<const engine::GameObject*, std::unique_ptr<engine::anim::CharacterAnimator>> animators;
    std::unique_ptr<engine::anim::CharacterAnimator> eatenAnimator; // the pose of the human in the jaws
};

} // namespace moorwake::game
