// The 32 object layers by number and name, and layer masks built from names (cameras and physics queries).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace moorwake::engine {

using LayerMask = uint32_t;

// Equals the number of bits in LayerMask, so each layer has its own bit. It also bounds the name
// table and the range checks below.
inline constexpr int LAYER_COUNT = 32;
// Includes the bits of unnamed slots, so objects on a layer without a name still match.
inline constexpr LayerMask ALL_LAYERS = 0xFFFFFFFFu;

// Numbers are part of the scene data (objects store the number); unnamed slots stay free for later use.
// HumanChar 9 and DinoChar 10 are what the character prefabs already use.
inline constexpr std::array<std::string_view, LAYER_COUNT> LAYER_NAMES = {"Default",
                                                                          "UI",
                                                                          "Terrain",
                                                                          "Item",
                                                                          "Bullet",
                                                                          "ResqueZone",
                                                                          "MinimapInvinsible",
                                                                          "HumanUI",
                                                                          "Ghost",
                                                                          "HumanChar",
                                                                          "DinoChar",
                                                                          "MinimapOnly",
                                                                          "HumanIcon",
                                                                          "DinoIcon",
                                                                          "GhostIcon",
                                                                          "Icon",
                                                                          "Water",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          ""};

// The layer's number, or -1 for a name no layer has.
constexpr int NameToLayer(std::string_view layerName) {
    // An empty name is not a layer; without this check it could match an unnamed slot in the loop.
    if (layerName.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i) {
        // The comparison is exact and case-sensitive: "Water" gives 16, "water" falls through to
        // -1. If two slots shared a name, the lower number would win.
        if (LAYER_NAMES[static_cast<size_t>(i)] == layerName) return i;
    }
    return -1;
}

// A number outside 0 to 31 gives an empty view instead of reading past the table. NameToLayer
// turns that empty view back into -1.
constexpr std::string_view LayerToName(int layer) {
    return layer >= 0 && layer < LAYER_COUNT ? LAYER_NAMES[static_cast<size_t>(layer)] : std::string_view{};
}

// The range check comes before the shift because shifting by a negative count or by 32 is
// undefined. Layer 9 gives 1 << 9 = 0x200, and layer 31 fits because the shifted 1 is unsigned.
// The -1 of an unknown name gives 0, which MaskOf relies on.
constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < LAYER_COUNT ? (1u << static_cast<unsigned>(layer)) : 0u;
}

// The mask of the named layers; unknown names add nothing.
constexpr LayerMask MaskOf(std::initializer_list<std::string_view> layerNames) {
    // Bits are combined with OR, so order and repeated names make no difference. Terrain (2) and
    // Water (16) give 0x4 | 0x10000 = 0x10004. An empty list leaves 0, which selects no layer.
    LayerMask mask = 0;
    for (auto n : layerNames)
        mask |= LayerBit(NameToLayer(n));
    return mask;
}

namespace layers {
inline constexpr int DEFAULT = NameToLayer("Default");
inline constexpr int TERRAIN = NameToLayer("Terrain");
inline constexpr int ITEM = NameToLayer("Item");
inline constexpr int BULLET = NameToLayer("Bullet");
inline constexpr int GHOST = NameToLayer("Ghost");
inline constexpr int HUMAN_UI = NameToLayer("HumanUI");
inline constexpr int HUMAN_CHAR = NameToLayer("HumanChar");
inline constexpr int DINO_CHAR = NameToLayer("DinoChar");
inline constexpr int WATER = NameToLayer("Water");
} // namespace layers

} // namespace moorwake::engine
