// The icons and the see-through ghost material that several screens look up by type. One per World,
// made with the boot scene and kept across scene loads; the renderer and the HUD draw what it names.
#pragma once

#include "engine/core/Component.h"
#include "game/boot/Enums.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace moorwake::game {

class ResourcePool : public engine::Component {
  public:
    static ResourcePool* GetInstance(engine::World& world);

    // The image of each icon type, by asset name; set with the scene (the defaults below otherwise).
    std::map<SpriteType, std::string> sprites;
    // The material a ghost's skin takes.
    std::string ghostMaterial = "character_ghost";

    // The icon's asset name; empty for a type without one.
    std::string_view GetSprite(SpriteType type) const;
    // The icon of a held item type; none for the foods.
    static std::optional<SpriteType> GetItemSprite(ItemType type);

    void Awake() override;
    void Start() override;

  private:
    bool duplicate = false;
};

} // namespace moorwake::game
