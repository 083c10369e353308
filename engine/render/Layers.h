// The scene's 32 named layers and culling masks built from lists of names.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace moorwake::engine::render {

constexpr int LAYER_COUNT = 32;

// Index of a named layer, or -1 when the scene has none of that name.
int LayerIndex(std::string_view name);
std::string_view LayerName(int index);
// A mask with the bits of the named layers; unknown names add nothing.
uint32_t LayerMask(std::initializer_list<std::string_view> names);
uint32_t LayerMask(const std::vector<std::string_view>& names);

// One record of a camera's per-layer draw distances: the layer's name and the distance in scene units.
struct LayerDistance {
    std::string_view layer;
    int32_t distance = 0;
};
// 32 distances, 0 meaning the camera's far plane; records naming no layer are skipped and a later record for
// the same layer wins.
std::array<float, LAYER_COUNT> LayerCullDistances(const std::vector<LayerDistance>& records);

} // namespace moorwake::engine::render
