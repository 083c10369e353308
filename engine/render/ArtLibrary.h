// The game's models on the GPU: the human's 32 skins and rig, the T-Rex, the props; found by name or skin
// index.
#pragma once

#include "engine/anim/ModelFile.h"
#include "engine/render/MeshStore.h"

#include <memory>
#include <string>

namespace moorwake::engine::render {

class ArtLibrary {
  public:
    static constexpr int SKIN_COUNT = 32;

    // Reads human.glb, trex.glb and props.glb from `directory` into `meshes`. Throws anim::ModelFileError
    // naming the file and the reason when one is missing, does not parse, lacks a skin's mesh or a prop.
    ArtLibrary(MeshStore& meshes, const std::string& directory);

    // The mesh of a human skin; throws anim::ModelFileError for an index without a mesh.
    MeshHandle Skin(int index) const;
    MeshHandle Trex() const { return trex; }
    // A prop by name ("tree_pine", "spear", "icon_disc", …); throws anim::ModelFileError for an unknown one.
    MeshHandle Prop(const std::string& name) const;
    std::shared_ptr<const anim::Rig> HumanRig() const { return humanRig; }
    std::shared_ptr<const anim::Rig> TrexRig() const { return trexRig; }

  private:
    MeshStore& meshes;
    std::string humanFile;
    std::string propsFile;
    std::vector<MeshHandle> skins;
    MeshHandle trex = 0;
    std::shared_ptr<const anim::Rig> humanRig;
    std::shared_ptr<const anim::Rig> trexRig;
};

} // namespace moorwake::engine::render
