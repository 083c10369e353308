// Where the models' meshes are kept to be drawn, found by handle or by name: the renderer's GPU store, or any
// other keeper. Lets the art and the island be loaded by code that never sees GL.
#pragma once

#include "engine/anim/MeshData.h"
#include "engine/render/DrawList.h"

#include <string_view>

namespace moorwake::engine::render {

class MeshStore {
  public:
    virtual ~MeshStore() = default;
    // Keeps a mesh under its name (a later mesh of the same name replaces the look-up, not the first mesh).
    virtual MeshHandle Add(const anim::MeshData& mesh) = 0;
    // 0 when no mesh has that name.
    virtual MeshHandle Find(std::string_view name) const = 0;
};

} // namespace moorwake::engine::render
