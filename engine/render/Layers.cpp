// Layer names in index order; the names the cameras' layer lists use.
#include "engine/render/Layers.h"

namespace moorwake::engine::render {

namespace {
// A name's position in this table is its layer number, and thereby its bit in a mask and its slot
// in the distance array. The mask and distance builders both resolve names through LayerIndex and
// drop those it answers with -1. Twenty names are given, so slots 20 to 31 hold empty views.
constexpr std::array<std::string_view, LAYER_COUNT> NAMES = {
    "Default",
    "TransparentFX",
    "Ignore Raycast",
    "Water",
    "UI",
    "Terrain",
    "HumanChar",
    "DinoChar",
    "Ghost",
    "Item",
    "Bullet",
    "HumanUI",
    "ResqueZone",
    "MinimapInvinsible",
    "MinimapOnly",
    "HumanIcon",
    "DinoIcon",
    "GhostIcon",
    "Icon",
    "Effect",
};
} // namespace

int LayerIndex(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot and come back as layer 20.
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i) {
        if (NAMES[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string_view LayerName(int index) {
    return index >= 0 && index < LAYER_COUNT ? NAMES[static_cast<size_t>(index)] : std::string_view();
}

uint32_t LayerMask(const std::vector<std::string_view>& names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int i = LayerIndex(name);
        // Default and Water, layers 0 and 3, give 1 + 8 = 9; repeating a name changes nothing.
        if (i >= 0) mask |= 1U << static_cast<unsigned>(i);
    }
    return mask;
}

uint32_t LayerMask(std::initializer_list<std::string_view> names) {
    return LayerMask(std::vector<std::string_view>(names));
}

std::array<float, LAYER_COUNT> LayerCullDistances(const std::vector<LayerDistance>& records) {
    std::array<float, LAYER_COUNT> out{};
    for (const LayerDistance& r : records) {
        const int i = LayerIndex(r.layer);
        if (i >= 0) out[static_cast<size_t>(i)] = static_cast<float>(r.distance);
    }
    return out;
}

} // namespace moorwake::engine::render
