// The flat skin card: a figure in the skin's colours over a lit backdrop, and the skin's name.
#include "game/ui/lobby/SkinPreviewCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/lobby/SkinPreviewMotion.h"
#include "game/ui/lobby/SkinPurchasePanel.h"
#include "game/ui/lobby/SkinSetter.h"

#include <vector>

namespace moorwake::game {

using theme::Rgb;

namespace {
// Draws a skin as a flat figure made of plain image pieces, with its name below.
// BuildSkinPreviewCard creates the pieces once, sized from the card's height, and stores them in
// the card by part index. Show then recolours those pieces from a fixed palette and looks up the
// name in the current language. It runs again when the language changes or when a followed
// SkinSetter announces a skin. Palette rows are found by skin index, so their order matters.
constexpr engine::Color LIGHT = Rgb(245, 204, 168), TAN = Rgb(217, 163, 117), DARK = Rgb(140, 94, 61);
constexpr engine::Color WHITE = Rgb(242, 242, 237), BLACK = Rgb(28, 28, 33), GREY = Rgb(140, 145, 153);
constexpr engine::Color RED = Rgb(217, 38, 31), BLUE = Rgb(46, 92, 204), NAVY = Rgb(31, 41, 97);
constexpr engine::Color YELLOW = Rgb(250, 209, 31), ORANGE = Rgb(250, 128, 26), GREEN = Rgb(140, 179, 77);
constexpr engine::Color BROWN = Rgb(107, 66, 36), KHAKI = Rgb(189, 168, 112), PINK = Rgb(245, 128, 168);
constexpr engine::Color PURPLE = Rgb(115, 56, 166), TEAL = Rgb(51, 179, 173), DENIM = Rgb(64, 89, 148);
constexpr engine::Color TAWNY = Rgb(158, 107, 66), ZOMBIE = Rgb(140, 184, 115), INKY = Rgb(36, 36, 51);

// skin, hair, shirt, accent, pants, hat, wears a hat.
const std::vector<SkinColours> COLOURS{
    {TAN, BROWN, ORANGE, BROWN, ORANGE, BROWN, false},                                    // caveman
    {TAN, BROWN, GREEN, BROWN, GREEN, BROWN, false},                                      // cavewoman
    {LIGHT, BROWN, BLUE, WHITE, DENIM, RED, true},                                        // casual
    {TAN, BLACK, ORANGE, YELLOW, BROWN, YELLOW, true},                                    // builder
    {LIGHT, BLACK, YELLOW, BLACK, BLACK, RED, true},                                      // cyclist
    {TAN, YELLOW, TAN, RED, RED, YELLOW, false},                                          // swimmer
    {LIGHT, KHAKI, PINK, WHITE, DENIM, KHAKI, false},                                     // casual woman
    {LIGHT, BLACK, WHITE, TEAL, TEAL, TEAL, true},                                        // dentist
    {TAN, BLACK, TAWNY, WHITE, BROWN, TAWNY, true},                                       // arctic
    {DARK, BLACK, BLUE, BLACK, BLUE, RED, true},                                          // mechanic
    {LIGHT, BROWN, NAVY, YELLOW, NAVY, NAVY, true},                                       // post
    {TAN, YELLOW, TEAL, WHITE, TEAL, YELLOW, false},                                      // swimmer woman
    {LIGHT, BLACK, WHITE, BLACK, GREY, WHITE, true},                                      // chef
    {TAN, BROWN, KHAKI, BROWN, KHAKI, TAWNY, true},                                       // explorer
    {LIGHT, WHITE, BLACK, WHITE, BLACK, WHITE, true},                                     // judge
    {LIGHT, BLACK, WHITE, YELLOW, WHITE, NAVY, true},                                     // naval officer
    {LIGHT, BLACK, RED, WHITE, RED, WHITE, true},                                         // race driver
    {TAN, BLACK, TAN, WHITE, WHITE, BLACK, true},                                         // sumo
    {LIGHT, WHITE, PURPLE, YELLOW, PURPLE, PURPLE, true},                                 // wizard
    {TAN, BLACK, BLACK, RED, Rgb(89, 107, 56), RED, true},                                // action hero
    {LIGHT, BROWN, Rgb(179, 140, 77), YELLOW, Rgb(179, 140, 77), RED, true},              // firefighter
    {LIGHT, BLACK, BLACK, RED, BLACK, PURPLE, true},                                      // metalhead
    {LIGHT, WHITE, RED, BLACK, RED, RED, true},                                           // winter gift-giver
    {LIGHT, BLACK, YELLOW, BLACK, YELLOW, YELLOW, true},                                  // hazard suit
    {LIGHT, BROWN, GREY, RED, GREY, GREY, true},                                          // knight
    {TAN, BLACK, WHITE, RED, BLACK, BLACK, true},                                         // pirate
    {WHITE, WHITE, BLACK, WHITE, BLACK, WHITE, false},                                    // skeleton
    {LIGHT, BLACK, BLUE, RED, BLUE, BLACK, false},                                        // superhero
    {ZOMBIE, Rgb(51, 64, 38), Rgb(115, 107, 102), ZOMBIE, Rgb(77, 71, 89), BLACK, false}, // zombie
    {LIGHT, BROWN, WHITE, ORANGE, WHITE, WHITE, true},                                    // astronaut
    {LIGHT, BROWN, BLACK, WHITE, BLACK, WHITE, true},                                     // maid
    {LIGHT, BLACK, INKY, RED, INKY, INKY, true},                                          // ninja
};

// Scales the three colour channels and leaves alpha alone, so a tint of 0.5 halves the brightness
// without making the piece see-through.
engine::Color Tinted(engine::Color c, float tint) {
    return engine::Color{c.r * tint, c.g * tint, c.b * tint, c.a};
}
} // namespace

// Accepts any index by wrapping it into the table. The remainder of a negative number is negative
// in C++, hence the added n: with 32 rows, 33 gives row 1 and -1 gives (-1 + 32) % 32 = 31, the
// last row.
const SkinColours& ColoursOfSkin(int32_t skinIdx) {
    const auto n = static_cast<int32_t>(COLOURS.size());
    return COLOURS[static_cast<size_t>(((skinIdx % n) + n) % n)];
}

void SkinPreviewCard::Awake() {
    // The name depends on the language, so the current skin is shown again when it changes. A
    // negative index counts as nothing shown yet and is left alone.
    languageSub = GameManager::Statics(world()).OnChangeLanguageCode.Subscribe([this](LanguageCode) {
        if (shown >= 0) Show(shown);
    });
}

void SkinPreviewCard::BindDrag(engine::DragArea& area) {
    dragArea = area.SelfRef<engine::DragArea>();
    downSub = area.onPointerDown.Subscribe([this](engine::Vec2 at) {
        if (SkinPreviewMotion* m = Followed()) m->BeginTurn(at.x);
    });
    dragSub = area.onDrag.Subscribe([this](engine::Vec2 at) {
        if (SkinPreviewMotion* m = Followed()) m->Turn(at.x);
    });
}

SkinPreviewMotion* SkinPreviewCard::Followed() const {
    return followed.Get();
}

void SkinPreviewCard::ShowRegion(const PreviewRegion& region) {
    if (engine::RawImage* p = picture.Get()) {
        p->x = region.x;
        p->y = region.y;
        p->width = region.width;
        p->height = region.height;
    }
}

void SkinPreviewCard::Show(int32_t skinIdx) {
    shown = skinIdx;
    const SkinColours& c = ColoursOfSkin(skinIdx);
    const engine::Color colours[PART_COUNT] = {
        c.hatOn ? c.hat : c.hair, c.skin, c.shirt, c.accent, c.pants, c.shirt, c.shirt};
    for (int i = 0; i < PART_COUNT; ++i) {
        if (engine::Image* part = parts[static_cast<size_t>(i)].Get()) part->color = Tinted(colours[i], tint);
    }
    if (engine::RawImage* p = picture.Get()) p->color = engine::Color{tint, tint, tint, 1.0f};
    if (nameTxt) {
        const auto& names =
            Services(world()).Data().GetSkinNameData(GameManager::Statics(world()).LanguageHeader());
        auto it = names.find(std::to_string(skinIdx));
        nameTxt->text = it != names.end() ? it->second : std::string();
    }
}

void SkinPreviewCard::Follow(SkinSetter& setter) {
    followSub = setter.OnShowSkin.Subscribe([this](int32_t s) { Show(s); });
    auto* motion = setter.gameObject().GetComponent<SkinPreviewMotion>();
    followed = motion != nullptr ? motion->SelfRef<SkinPreviewMotion>() : engine::Ref<SkinPreviewMotion>();
}

SkinPreviewCard& BuildSkinPreviewCard(kit::Kit& ui, engine::Transform* parent, const kit::Layout& layout,
                                      const std::string& name) {
    auto& root = ui.Node(name, parent, layout);
    auto& back = root.AddComponent<engine::Image>();
    back.color = theme::SLATE;
    back.bottomColor = theme::WELL;
    back.cornerRadius = theme::RADIUS_CONTROL;
    back.raycastTarget = false;
    // The card may stretch sideways (a slot of a list row); its height is fixed, so the figure is sized
    // by the height and centred.
    const float h = layout.landscape.sizeDelta.y;
    const float fh = h * 0.58f; // the figure's height
    const float top = h * 0.05f;
    auto piece = [&](const std::string& part, float width, float height, float y, float radius) {
        auto& image =
            ui.Node(name + part, &root.transform(),
                    kit::At(engine::Vec2(0.5f, 1.0f), engine::Vec2(0.0f, -y), engine::Vec2(width, height)))
                .AddComponent<engine::Image>();
        image.cornerRadius = radius;
        image.raycastTarget = false;
        return image.SelfRef<engine::Image>();
    };
    auto& card = root.AddComponent<SkinPreviewCard>();
    // The ground shadow first, so the figure stands on it.
    auto shade = piece("Shadow", fh * 0.5f, fh * 0.08f, top + fh * 0.93f, fh * 0.04f);
    shade->color = Rgb(0, 0, 0, 0.35f);
    const float head = fh * 0.26f;
    // Arms first, so the body's rounded sides cover their tops.
    const float armX = fh * 0.25f;
    card.parts[SkinPreviewCard::ARM_LEFT] =
        piece("ArmL", fh * 0.11f, fh * 0.32f, top + fh * 0.33f, fh * 0.05f);
    card.parts[SkinPreviewCard::ARM_RIGHT] =
        piece("ArmR", fh * 0.11f, fh * 0.32f, top + fh * 0.33f, fh * 0.05f);
    card.parts[SkinPreviewCard::ARM_LEFT]
        ->gameObject()
        .GetComponent<engine::RectTransform>()
        ->anchoredPosition.x = -armX;
    card.parts[SkinPreviewCard::ARM_RIGHT]
        ->gameObject()
        .GetComponent<engine::RectTransform>()
        ->anchoredPosition.x = armX;
    card.parts[SkinPreviewCard::LEGS] = piece("Legs", fh * 0.26f, fh * 0.34f, top + fh * 0.62f, fh * 0.05f);
    card.parts[SkinPreviewCard::BODY] = piece("Body", fh * 0.42f, fh * 0.38f, top + fh * 0.30f, fh * 0.12f);
    card.parts[SkinPreviewCard::BELT] = piece("Belt", fh * 0.42f, fh * 0.06f, top + fh * 0.56f, 0.0f);
    card.parts[SkinPreviewCard::HEAD] = piece("Head", head, head, top + fh * 0.07f, head * 0.5f);
    card.parts[SkinPreviewCard::HAT] =
        piece("Hat", head * 1.12f, head * 0.42f, top + fh * 0.03f, head * 0.2f);
    // The 3-D picture over the figure, above the name band.
    auto& pictureObj = ui.Node(name + "Picture", &root.transform(),
                               engine::RectAnchors{engine::Vec2(0.0f, 1.0f), engine::Vec2(1.0f, 1.0f),
                                                   engine::Vec2(0.0f, 0.0f), engine::Vec2(0.0f, h * 0.69f),
                                                   engine::Vec2(0.5f, 1.0f)});
    auto& picture = pictureObj.AddComponent<engine::RawImage>();
    picture.source = SKIN_PREVIEW_PICTURE;
    picture.cover = true; // the buy confirmation's card is narrower than a list slot's
    card.picture = picture.SelfRef<engine::RawImage>();
    card.BindDrag(root.AddComponent<engine::DragArea>());
    const engine::RectAnchors band{engine::Vec2(0.0f, 1.0f), engine::Vec2(1.0f, 1.0f),
                                   engine::Vec2(0.0f, -h * 0.67f), engine::Vec2(-20.0f, h * 0.31f),
                                   engine::Vec2(0.5f, 1.0f)};
    auto& label = ui.Label(name + "Name", &root.transform(), band, "", theme::CAPTION, theme::INK);
    card.nameTxt = label.SelfRef<engine::Text>();
    return card;
}

} // namespace moorwake::game
