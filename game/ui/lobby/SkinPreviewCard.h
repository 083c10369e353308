// A skin's card in the list and in the buy confirmation: the 3-D preview's part of the shared picture that
// the windowed client renders (a raw image), over a flat figure in the skin's colours that shows where no
// picture is drawn (headless, or before the first frame), with the skin's name. A sideways drag turns the
// preview character it follows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <string>

namespace moorwake::engine {
class DragArea;
class Image;
class RawImage;
class Transform;
} // namespace moorwake::engine

namespace moorwake::game {

namespace kit {
class Kit;
struct Layout;
} // namespace kit

class SkinSetter;
class SkinPreviewMotion;
struct PreviewRegion;

// The name under which the windowed client hands the UI the previews' shared picture.
inline constexpr const char* SKIN_PREVIEW_PICTURE = "skin-previews";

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
    engine::Ref<engine::RawImage> picture;
    engine::Ref<engine::DragArea> dragArea;
    // The character picture's tint: 1 for an owned skin, slightly dimmed (0.9) for a locked one.
    float tint = 1.0f;

    // Paints the skin (its name from the current language's skin names).
    void Show(int32_t skinIdx);
    int32_t ShownSkin() const { return shown; }
    // Follows what a preview character shows, from now on; a drag on the card turns that character.
    void Follow(SkinSetter& setter);
    // The part of the shared picture this card shows.
    void ShowRegion(const PreviewRegion& region);
    SkinPreviewMotion* Followed() const;
    // A finger on the area turns the followed character.
    void BindDrag(engine::DragArea& area);
    // The name follows language changes.
    void Awake() override;
    void OnDestroy() override {
        followSub.Reset();
        languageSub.Reset();
        downSub.Reset();
        dragSub.Reset();
    }

  private:
    int32_t shown = -1;
    engine::Ref<SkinPreviewMotion> followed;
    engine::Subscription followSub, languageSub, downSub, dragSub;
};

// A card of the given placement with its figure and name label.
SkinPreviewCard& BuildSkinPreviewCard(kit::Kit& ui, engine::Transform* parent, const kit::Layout& layout,
                                      const std::string& name);

} // namespace moorwake::game
