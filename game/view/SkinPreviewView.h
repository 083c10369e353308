// The skin shop's 3-D previews: while the skin popup is open (in the lobby or over a match), each preview
// character of the list is drawn in its skin, turned and emoting as the shop's state says, into one cell of a
// shared picture that the cards show their parts of. Describes the frame only; the window's pass renders it.
#pragma once

#include "engine/anim/CharacterAnimator.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/DrawList.h"

#include <array>
#include <memory>
#include <string>

namespace moorwake::engine {
class World;
class UiTree;
} // namespace moorwake::engine

namespace moorwake::game {

class SkinPreviewView {
  public:
    // Four rows of three, as the list's pooled rows show them.
    static constexpr int CHARACTERS = 12;
    static constexpr int COLUMNS = 3;
    static constexpr int ROWS = 4;

    SkinPreviewView(const engine::World& world, const engine::UiTree& tree, std::string artDirectory);
    ~SkinPreviewView();
    SkinPreviewView(const SkinPreviewView&) = delete;
    SkinPreviewView& operator=(const SkinPreviewView&) = delete;

    bool ShopShown() const;
    // One cell's size in pixels on a screen of that size: that of a list card's picture, within bounds.
    void CellSize(int screenWidth, int screenHeight, int& width, int& height) const;
    // Loads the art into `meshes` now, so a model that cannot be used is found at start; throws
    // anim::ModelFileError naming the file and the reason. Build loads it on first use otherwise.
    void LoadArt(engine::render::MeshStore& meshes);
    // Steps the characters' clips by `dt` and writes their frame; the art is loaded into `meshes` the first
    // time.
    void Build(engine::render::MeshStore& meshes, float dt, engine::render::DrawList& list);

  private:
    const engine::World& world;
    const engine::UiTree& tree;
    std::string artDirectory;
    std::unique_ptr<engine::render::ArtLibrary> art;
    std::array<std::unique_ptr<engine::anim::CharacterAnimator>, CHARACTERS> animators;
    std::array<int32_t, CHARACTERS> emotesSeen{};
};

} // namespace moorwake::game
