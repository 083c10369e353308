// Reads a .glb written by the art tools: meshes with vertex colours and skin weights, the skeleton, the
// clips.
#pragma once

#include "engine/anim/AnimPlayer.h"
#include "engine/anim/MeshData.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace moorwake::engine::anim {

// The file and the reason, so bad art stops the client with a message that says what to fix.
class ModelFileError : public std::runtime_error {
  public:
    ModelFileError(const std::string& file, const std::string& reason);
};

struct ModelData {
    std::vector<MeshData> meshes;
    Rig rig; // no bones for a rigid model

    // Index of the named mesh, or -1.
    int FindMesh(std::string_view name) const;
};

// Throws ModelFileError when the file is missing, does not parse, or holds data the game cannot draw.
ModelData ReadModelFile(const std::string& path);

} // namespace moorwake::engine::anim
