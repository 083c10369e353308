// How a navigation mesh is cut from the map: the walking agent's size and the voxel grid, in metres and
// degrees.
#pragma once

namespace moorwake::engine {

struct NavSettings {
    float cellSize = 0.3f;       // horizontal voxel size
    float cellHeight = 0.2f;     // vertical voxel size
    float agentHeight = 2.0f;    // a character fits under anything higher than this
    float agentRadius = 0.5f;    // walls and water edges are kept this far away
    float agentMaxClimb = 0.6f;  // ledges up to this height are stepped up
    float agentMaxSlope = 45.0f; // steeper triangles are not walkable
    float regionMinSize = 8.0f;  // in cells; smaller islands of walkable area are dropped
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
};

} // namespace moorwake::engine
