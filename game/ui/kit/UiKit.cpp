// The kit's builders: every screen's objects get their look here and nowhere else.
#include "game/ui/kit/UiKit.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/text/TextAliases.h"

namespace moorwake::game::kit {

using engine::Color;
using engine::GameObject;

// Turns placements and theme values into ready objects. The free functions express a position as
// anchors, an offset, a size and a pivot, with y pointing up, so distances from the top are
// negated. Place puts those on an object's RectTransform, Node creates the object first, and most
// builders add components to what Node returns. Button and Field create an object themselves and
// pass it to DressButton and DressField, which also accept objects made elsewhere. Builders that
// return a component return the one the screen goes on to use, and Kit itself holds nothing but
// the world.
RectAnchors TopLeft(float x, float y, float w, float h) {
    return RectAnchors{Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(x, -y), Vec2(w, h), Vec2(0.0f, 1.0f)};
}

// Both anchors are the same point, so size is absolute. With anchor (1, 1) and offset (-40, -40)
// the object's top-right corner sits 40 left of and 40 below the parent's.
RectAnchors At(Vec2 anchor, Vec2 offset, Vec2 size) {
    return RectAnchors{anchor, anchor, offset, size, anchor};
}

// The anchors span the parent, so the size is a difference from the parent's: Fill(16) gives -32
// on each axis, which the centred pivot splits into 16 per side.
RectAnchors Fill(float inset) {
    return RectAnchors{Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 0.0f),
                       Vec2(-2.0f * inset, -2.0f * inset), Vec2(0.5f, 0.5f)};
}

// Width is relative and height absolute: TopBand(140, 76, 60) is 120 narrower than the parent, 76
// tall, and starts 140 below its top.
RectAnchors TopBand(float y, float h, float inset) {
    return RectAnchors{Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, -y), Vec2(-2.0f * inset, h),
                       Vec2(0.5f, 1.0f)};
}

void Kit::Place(GameObject& object, engine::Transform* parent, const Layout& layout) {
    // A null parent leaves the object where it is in the hierarchy; the lobby's canvas is made
    // that way.
    if (parent != nullptr) object.transform().SetParent(parent, false);
    auto* rect = object.GetComponent<engine::RectTransform>();
    // An existing RectTransform is reused, because DressButton and DressField also place objects
    // that other builders made.
    if (rect == nullptr) rect = &object.AddComponent<engine::RectTransform>();
    rect->SetLandscape(layout.landscape);
    // Copied even when empty, so placing an object again without a portrait layout clears an
    // earlier one.
    rect->portrait = layout.portrait;
}

GameObject& Kit::Node(const std::string& name, engine::Transform* parent, const Layout& layout) {
    auto& object = world.CreateObject(name);
    Place(object, parent, layout);
    return object;
}

engine::Image& Kit::Backdrop(const std::string& name, engine::Transform* parent) {
    auto& image = Node(name, parent, Fill()).AddComponent<engine::Image>();
    image.color = theme::SKY_TOP;
    image.bottomColor = theme::SKY_BOTTOM;
    image.raycastTarget = false;
    return image;
}

engine::Image& Kit::Card(const std::string& name, engine::Transform* parent, const Layout& layout) {
    auto& image = Node(name, parent, layout).AddComponent<engine::Image>();
    image.color = theme::CARD;
    image.cornerRadius = theme::RADIUS_CARD;
    image.borderWidth = 2.0f;
    image.borderColor = theme::CARD_BORDER;
    image.shadow = theme::SHADOW_CARD;
    return image;
}

engine::Image& Kit::PopupCard(const std::string& name, engine::Transform* parent, const Layout& card) {
    auto& scrim = Node(name, parent, Fill()).AddComponent<engine::Image>();
    scrim.color = theme::SCRIM; // catches presses, so nothing under the popup can be pressed
    // The card is a child of the scrim, so deactivating the scrim's object hides both. The card is
    // what gets returned; a caller that needs the scrim reaches it through the hierarchy, as the
    // lobby's MakePopup does.
    auto& image = Node(name + "Card", &scrim.transform(), card).AddComponent<engine::Image>();
    image.color = theme::POPUP;
    image.bottomColor = theme::POPUP_BOTTOM;
    image.cornerRadius = theme::RADIUS_POPUP;
    image.borderWidth = 2.0f;
    image.borderColor = theme::CARD_BORDER;
    image.shadow = theme::SHADOW_POPUP;
    return image;
}

engine::Image& Kit::Well(const std::string& name, engine::Transform* parent, const Layout& layout) {
    auto& image = Node(name, parent, layout).AddComponent<engine::Image>();
    image.color = theme::WELL;
    image.cornerRadius = theme::RADIUS_CONTROL;
    image.raycastTarget = false;
    return image;
}

engine::Text& Kit::Label(const std::string& name, engine::Transform* parent, const Layout& layout,
                         const std::string& text, const theme::Type& type, Color color,
                         engine::TextAlignment align) {
    auto& label = Node(name, parent, layout).AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = type.size;
    label.minFontSize = type.min;
    label.face = type.face;
    label.color = color;
    label.alignment = align;
    label.wrap = true; // a long translation breaks into two lines before it shrinks to the floor
    return label;
}

engine::Text& Kit::AliasLabel(const std::string& name, engine::Transform* parent, const Layout& layout,
                              const std::string& alias, const theme::Type& type, Color color,
                              engine::TextAlignment align) {
    // The label starts with empty text, because the alias component attached next is what supplies
    // it.
    auto& label = Label(name, parent, layout, "", type, color, align);
    label.gameObject().AddComponentWith<TextMeshUGUIAlias>([&](TextMeshUGUIAlias& a) { a.alias = alias; });
    return label;
}

engine::Text& Kit::Icon(const std::string& name, engine::Transform* parent, const Layout& layout,
                        const char* glyph, float size, Color color) {
    auto& label = Node(name, parent, layout).AddComponent<engine::Text>();
    label.text = glyph;
    // The face marks this text as a glyph; Button tests it to tell an icon from a label.
    label.face = engine::TextFace::Icon;
    label.fontSize = size;
    label.color = color;
    return label;
}

namespace {
struct ButtonLook {
    Color top, bottom, text;
};
ButtonLook LookOf(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::Primary:
        return {theme::CORN, theme::CORN_DEEP, theme::INK_DARK};
    case ButtonKind::Secondary:
        return {theme::TEAL, theme::TEAL_DEEP, theme::INK};
    case ButtonKind::Danger:
        return {theme::EMBER, theme::EMBER_DEEP, theme::INK};
    case ButtonKind::Quiet:
        // Quiet leaves the switch for the return below, which also gives any value outside the
        // enum a usable look.
        break;
    }
    return {theme::SLATE, theme::SLATE_DEEP, theme::INK};
}
} // namespace

void Kit::Repaint(engine::Image& face, engine::Text* label, ButtonKind kind) {
    const ButtonLook look = LookOf(kind);
    face.color = look.top;
    face.bottomColor = look.bottom;
    // The label's current alpha is kept, so a dimmed label stays dimmed when the button changes
    // kind. An icon-only button passes null here.
    if (label != nullptr) label->color = look.text.WithAlpha(label->color.a);
}

void Kit::DressButton(GameObject& object, engine::Transform* parent, const Layout& layout,
                      const std::string& alias, const char* glyph, ButtonKind kind) {
    Place(object, parent, layout);
    if (object.GetComponent<engine::Button>() == nullptr) object.AddComponent<engine::Button>();
    const ButtonLook look = LookOf(kind);
    // An image already on the object is restyled instead of being joined by a second one.
    auto& face = object.GetComponent<engine::Image>() != nullptr ? *object.GetComponent<engine::Image>()
                                                                 : object.AddComponent<engine::Image>();
    face.color = look.top;
    face.bottomColor = look.bottom;
    face.cornerRadius = theme::RADIUS_CONTROL;
    face.shadow = 0.0f; // the gradient gives buttons their depth; a shadow each costs a pass on software GL
    // The icon and label are measured from the landscape height, also when a portrait layout is
    // given. That placement needs a fixed height: with one stretched vertically, sizeDelta.y is a
    // difference from the parent and not a height.
    const float h = layout.landscape.sizeDelta.y;
    const bool iconOnly = alias.empty();
    const float iconSize = h * 0.46f;
    if (glyph != nullptr) {
        // Alone, the icon gets the whole button. Beside a label it gets a box at the left: for h =
        // 100 it starts at 22 and is 80 wide.
        const Layout at = iconOnly ? Layout(Fill()) : Layout(TopLeft(h * 0.22f, 0.0f, h * 0.8f, h));
        Icon(object.name + "Icon", &object.transform(), at, glyph, iconSize, look.text);
    }
    if (!iconOnly) {
        // The label takes the rest of the width, leaving a margin; its text dims with the button.
        const float left = glyph != nullptr ? h * 0.95f : h * 0.3f;
        // Unequal margins on a centred pivot: the size shrinks by their sum and the centre shifts
        // by half their difference. For h = 100 with an icon the left margin is 95 and the right
        // 30, so the size is -125 and the offset 32.5. Without an icon both are 30 and the offset
        // is 0.
        RectAnchors rest{Vec2(0, 0), Vec2(1, 1), Vec2((left - h * 0.3f) * 0.5f, 0.0f),
                         Vec2(-(left + h * 0.3f), 0.0f), Vec2(0.5f, 0.5f)};
        // The label is created after the icon and so ends up as the last child. Button and the
        // lobby's matchmaking card find it through Children().back(), so anything added after it
        // would break them.
        auto& label =
            AliasLabel(object.name + "Txt", &object.transform(), rest, alias, theme::BUTTON, look.text);
        label.gameObject().AddComponent<TextMeshInButton>();
    }
}

engine::Button& Kit::Button(const std::string& name, engine::Transform* parent, const Layout& layout,
                            const std::string& alias, const char* glyph, ButtonKind kind,
                            const theme::Type& type) {
    auto& object = world.CreateObject(name);
    DressButton(object, parent, layout, alias, glyph, kind);
    // DressButton gives labels the BUTTON type; this replaces it with the caller's. With an empty
    // alias the last child is the icon, which the face test leaves alone, and with no glyph either
    // there are no children.
    if (auto* label = object.transform().Children().empty()
                          ? nullptr
                          : object.transform().Children().back()->gameObject().GetComponent<engine::Text>();
        label != nullptr && label->face != engine::TextFace::Icon) {
        label->fontSize = type.size;
        label->minFontSize = type.min;
        label->face = type.face;
    }
    // Not null, since DressButton adds a Button when the object lacks one.
    return *object.GetComponent<engine::Button>();
}

engine::Toggle& Kit::Chip(const std::string& name, engine::Transform* parent, const Layout& layout,
                          const theme::Type& type) {
    auto& object = Node(name, parent, layout);
    auto& face = object.AddComponent<engine::Image>();
    face.color = theme::SLATE_DEEP;
    face.cornerRadius = theme::RADIUS_CONTROL;
    // The label below starts empty and is inset by 10 at each side and 2 at top and bottom, half
    // of the -20 and -4 in its size.
    auto& toggle = object.AddComponent<engine::Toggle>();
    // The label keeps clear of the rounded sides; it may use the whole height for two lines.
    Label(name + "Txt", &object.transform(),
          RectAnchors{Vec2(0, 0), Vec2(1, 1), Vec2(0, 0), Vec2(-20.0f, -4.0f), Vec2(0.5f, 0.5f)}, "", type,
          theme::INK);
    return toggle;
}

engine::Slider& Kit::Slider(const std::string& name, engine::Transform* parent, const Layout& layout,
                            float min, float max) {
    auto& slider = Node(name, parent, layout).AddComponent<engine::Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    return slider;
}

engine::Dropdown& Kit::Dropdown(const std::string& name, engine::Transform* parent, const Layout& layout) {
    auto& object = Node(name, parent, layout);
    auto& face = object.AddComponent<engine::Image>();
    face.color = theme::WELL;
    face.cornerRadius = theme::RADIUS_CONTROL;
    face.borderWidth = 2.0f;
    face.borderColor = theme::CARD_BORDER;
    return object.AddComponent<engine::Dropdown>();
}

engine::InputField& Kit::DressField(GameObject& object, engine::Transform* parent, const Layout& layout,
                                    const std::string& placeholderAlias) {
    Place(object, parent, layout);
    // Added without looking for an existing image, unlike in DressButton, so the object passed in
    // should not have one.
    auto& face = object.AddComponent<engine::Image>();
    face.color = theme::WELL;
    face.cornerRadius = theme::RADIUS_CONTROL;
    face.borderWidth = 2.0f;
    face.borderColor = theme::CARD_BORDER;
    // The typed text sits on the field's own object, not on a child. Text already there is kept
    // and restyled, while a new object from Field gets its own.
    auto* text = object.GetComponent<engine::Text>();
    if (text == nullptr) text = &object.AddComponent<engine::Text>();
    text->fontSize = theme::BODY.size;
    text->minFontSize = theme::BODY.min;
    text->color = theme::INK;
    auto& placeholder = AliasLabel(object.name + "Placeholder", &object.transform(), Fill(16.0f),
                                   placeholderAlias, theme::BODY, theme::MUTED);
    // Text and placeholder must exist by now, because the initialiser stores references to both in
    // the field.
    auto& field = object.AddComponentWith<engine::InputField>([&](engine::InputField& f) {
        f.textComponent = text->SelfRef<engine::Text>();
        f.placeholder = placeholder.SelfRef<engine::Text>();
    });
    return field;
}

engine::InputField& Kit::Field(const std::string& name, engine::Transform* parent, const Layout& layout,
                               const std::string& placeholderAlias) {
    return DressField(world.CreateObject(name), parent, layout, placeholderAlias);
}

engine::Image& Kit::Bar(const std::string& name, engine::Transform* parent, const Layout& layout, Color top,
                        Color bottom) {
    auto& well = Well(name, parent, layout);
    // Half the height gives round ends: a bar 36 tall gets a radius of 18. The fill uses the same
    // value so that its ends match the well's.
    well.cornerRadius = layout.landscape.sizeDelta.y * 0.5f;
    auto& fill = Node(name + "Fill", &well.transform(), Fill()).AddComponent<engine::Image>();
    fill.color = top;
    fill.bottomColor = bottom;
    fill.cornerRadius = layout.landscape.sizeDelta.y * 0.5f;
    fill.raycastTarget = false;
    return fill;
}

} // namespace moorwake::game::kit
