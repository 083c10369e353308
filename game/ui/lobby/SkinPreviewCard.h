// The flat picture of a skin that stands where the list's 3-D preview will be drawn: the character's
// colours as a simple figure, with the skin's name. The 3-D renderer replaces this card, not the list.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <string>

namespace moorwake::engine {
class Image;
class Transform;
} // namespace moorwake::engine

namespace moorwake::game {

namespace kit {
class Kit;
struct Layout;
} // namespace kit

class SkinSetter;

// The colours a skin wears, in the order of the skin table.
struct SkinColours {
    engine::Color skin, hair, shirt, accent, pants, hat;
    bool hatOn;
};
const SkinColours& ColoursOfSkin(int32_t skinIdx);

class SkinPreviewCard : public engine::Component {
  public:
    enum Part { HAT, HEAD, BODY, BELT, LEGS, ARM_LEFT, ARM_RIGHT, PART_COUNT };
    std::array<engine::Ref<engine::Image>, PART_COUNT> parts;
    engine::Ref<engine::Text> nameTxt;
    // The character picture's tint: 1 for an owned skin, slightly dimmed (0.9) for a locked one.
    float tint = 1.0f;

    // Paints the skin (its name from the current language's skin names).
    void Show(int32_t skinIdx);
    int32_t ShownSkin() const { return shown; }
    // Follows what a preview character shows, from now on.
    void Follow(SkinSetter& setter);
    // The name follows language changes.
    void Awake() override;
    void OnDestroy() override {
        followSub.Reset();
        languageSub.Reset();
    }

  private:
    int32_t shown = -1;
    engine::Subscription followSub, languageSub;
};

// A card of the given placement with its figure and name label.
SkinPreviewCard& BuildSkinPreviewCard(kit::Kit& ui, engine::Transform* parent, const kit::Layout& layout,
                                      const std::string& name);

} // namespace moorwake::game
