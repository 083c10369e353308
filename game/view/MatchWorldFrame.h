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

#include <deque>
#include <memory>
#include <unordered_map>

namespace moorwake::engine {
class Animator;
class World;
class GameObject;
} // namespace moorwake::engine

namespace moorwake::game {
class CharHandler;
class CharMeal;
class Item;
} // namespace moorwake::game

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

    size_t CharactersDrawn() const { return bodies.size(); }
    // The clips of a drawn character or bot, or null for an object not drawn last frame.
    const engine::anim::CharacterAnimator* AnimatorOf(const engine::GameObject& object) const {
        const auto found = bodies.find(&object);
        return found != bodies.end() ? found->second.animator.get() : nullptr;
    }
    MatchMinimap& Minimap() { return minimap; }

  private:
    // A drawn body's clips, and the last of its animator's triggers they have played.
    struct BodyView {
        std::unique_ptr<engine::anim::CharacterAnimator> animator;
        uint64_t playedSerial = 0;
    };
    // How long a pick-up has lain here and has been shrinking away (its spin, growth and shrink).
    struct ItemView {
        float age = 0.0f;
        float shrinkAge = 0.0f;
    };
    // Where a flying spear has been lately (its trail).
    struct TrailView {
        std::deque<glm::vec3> points;
    };
    using Seen = std::unordered_map<const engine::GameObject*, BodyView>;

    void AddEatenHuman(const game::CharMeal& meal, float dt, engine::render::DrawList& out);
    // The body's clips follow its animator: flags each frame, each new trigger once.
    BodyView& Body(const engine::GameObject& object, bool human, uint32_t seed, Seen& seen);
    void AddBody(const engine::GameObject& object, BodyView& body, engine::render::MeshHandle mesh,
                 glm::vec3 at, int layer, glm::vec4 tint, float dt, engine::render::DrawList& out);
    void AddCharacter(const engine::GameObject& object, const game::CharHandler& character, float dt,
                      Seen& seen, engine::render::DrawList& out);
    void AddItem(const engine::GameObject& object, const game::Item& item, float dt,
                 std::unordered_map<const engine::GameObject*, ItemView>& items,
                 engine::render::DrawList& out);
    void AddSpearTrail(const engine::GameObject& spear, bool flying,
                       std::unordered_map<const engine::GameObject*, TrailView>& trails,
                       engine::render::DrawList& out);

    game::MapAsset map;
    engine::render::ArtLibrary art;
    engine::render::IslandScene island;
    MatchMinimap minimap;
    // One view per character, bot, pick-up and spear, dropped when the object goes.
    Seen bodies;
    std::unordered_map<const engine::GameObject*, ItemView> itemViews;
    std::unordered_map<const engine::GameObject*, TrailView> trailViews;
    std::unique_ptr<engine::anim::CharacterAnimator> eatenAnimator; // the pose of the human in the jaws
};

} // namespace moorwake::game
