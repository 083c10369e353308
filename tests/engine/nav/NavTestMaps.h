// Small hand-made maps for the navigation tests.
#pragma once

#include "engine/nav/NavGeometry.h"

namespace moorwake::engine::test {

// A flat square of ground from (x0, z0) to (x1, z1) at height y, as two triangles facing up.
inline void AddGround(NavGeometry& g, float x0, float z0, float x1, float z1, float y = 0.0f) {
    g.AddTriangle({x0, y, z0}, {x0, y, z1}, {x1, y, z1});
    g.AddTriangle({x0, y, z0}, {x1, y, z1}, {x1, y, z0});
}

// 40 x 40 m of ground with a 20 m wall across the middle, open at both ends.
inline NavGeometry WalledField() {
    NavGeometry g;
    AddGround(g, -20, -20, 20, 20);
    g.AddBox({0.0f, 1.5f, 0.0f}, {0.5f, 1.5f, 10.0f});
    return g;
}

// Two 10 x 10 m islands 10 m apart with nothing between them.
inline NavGeometry TwoIslands() {
    NavGeometry g;
    AddGround(g, -20, -5, -10, 5);
    AddGround(g, 0, -5, 10, 5);
    return g;
}

// Low ground, a ramp and a plateau 3 m up.
inline NavGeometry RampToPlateau() {
    NavGeometry g;
    AddGround(g, -20, -5, 0, 5);
    g.AddTriangle({0, 0, -5}, {0, 0, 5}, {10, 3, 5});
    g.AddTriangle({0, 0, -5}, {10, 3, 5}, {10, 3, -5});
    AddGround(g, 10, -5, 20, 5, 3.0f);
    return g;
}

} // namespace moorwake::engine::test
