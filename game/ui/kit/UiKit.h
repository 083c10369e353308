// Building screens from the theme: placed nodes, cards, labels by alias, buttons with icons, chips,
// sliders, dropdowns and text fields, each in the one look.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/kit/Theme.h"

#include <optional>
#include <string>
#include <vector>

namespace moorwake::engine {
class Button;
class Dropdown;
class GameObject;
class Image;
class InputField;
class Slider;
class Text;
class Toggle;
class Transform;
class World;
} // namespace moorwake::engine

namespace moorwake::game {

// Keeps a screen's button bindings for as long as the screen lives.
class SceneButtonBindings : public engine::Component {
  public:
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game

namespace moorwake::game::kit {

using engine::RectAnchors;
using engine::Vec2;

// Placements. TopLeft: x, y from the parent's top-left corner (y downwards), a fixed size.
RectAnchors TopLeft(float x, float y, float w, float h);
// A fixed size at an anchor point of the parent (0..1 each way), the pivot there too, moved by offset.
RectAnchors At(Vec2 anchor, Vec2 offset, Vec2 size);
// The whole parent, inset by a margin on every side.
RectAnchors Fill(float inset = 0.0f);
// A band across the parent's width (less inset on each side), y from the top, h tall.
RectAnchors TopBand(float y, float h, float inset);

struct Layout {
    RectAnchors landscape;
    std::optional<RectAnchors> portrait;
    Layout(RectAnchors l) : landscape(l) {} // NOLINT: a placement alone serves both orientations
    Layout(RectAnchors l, RectAnchors p) : landscape(l), portrait(p) {}
};

enum class ButtonKind { Primary, Secondary, Quiet, Danger };

class Kit {
  public:
    explicit Kit(engine::World& world) : world(world) {}

    engine::GameObject& Node(const std::string& name, engine::Transform* parent, const Layout& layout);
    // The backdrop: the sky gradient over the whole screen.
    engine::Image& Backdrop(const std::string& name, engine::Transform* parent);
    engine::Image& Card(const std::string& name, engine::Transform* parent, const Layout& layout);
    // A dimmed full-screen layer that takes every press under a popup, with the popup's card on it.
    engine::Image& PopupCard(const std::string& name, engine::Transform* parent, const Layout& card);
    engine::Image& Well(const std::string& name, engine::Transform* parent, const Layout& layout);
    // A label that shows an alias in the current language and follows language changes.
    engine::Text& AliasLabel(const std::string& name, engine::Transform* parent, const Layout& layout,
                             const std::string& alias, const theme::Type& type,
                             engine::Color color = theme::INK,
                             engine::TextAlignment align = engine::TextAlignment::Center);
    // A label whose text the screen sets.
    engine::Text& Label(const std::string& name, engine::Transform* parent, const Layout& layout,
                        const std::string& text, const theme::Type& type, engine::Color color = theme::INK,
                        engine::TextAlignment align = engine::TextAlignment::Center);
    engine::Text& Icon(const std::string& name, engine::Transform* parent, const Layout& layout,
                       const char* glyph, float size, engine::Color color);
    // A button with an optional icon at its left and a label by alias (empty alias: an icon button).
    engine::Button& Button(const std::string& name, engine::Transform* parent, const Layout& layout,
                           const std::string& alias, const char* glyph, ButtonKind kind,
                           const theme::Type& type = theme::BUTTON);
    // Dresses an existing object as a button of the kit (objects other builders made).
    void DressButton(engine::GameObject& object, engine::Transform* parent, const Layout& layout,
                     const std::string& alias, const char* glyph, ButtonKind kind);
    // Gives a dressed button the face and label colours of another kind (a button whose role changes).
    static void Repaint(engine::Image& face, engine::Text* label, ButtonKind kind);
    // A choice chip: a toggle with a panel; its label is set by the caller or by a language toggle.
    engine::Toggle& Chip(const std::string& name, engine::Transform* parent, const Layout& layout,
                         const theme::Type& type = theme::BODY);
    engine::Slider& Slider(const std::string& name, engine::Transform* parent, const Layout& layout,
                           float min, float max);
    engine::Dropdown& Dropdown(const std::string& name, engine::Transform* parent, const Layout& layout);
    // A one-line field in a well, with a placeholder by alias.
    engine::InputField& Field(const std::string& name, engine::Transform* parent, const Layout& layout,
                              const std::string& placeholderAlias);
    // Dresses an object that already has the field's text label (objects other builders made).
    engine::InputField& DressField(engine::GameObject& object, engine::Transform* parent,
                                   const Layout& layout, const std::string& placeholderAlias);
    // A bar: a well with a fill image; returns the fill, whose fillAmount the screen moves.
    engine::Image& Bar(const std::string& name, engine::Transform* parent, const Layout& layout,
                       engine::Color top, engine::Color bottom);

  private:
    void Place(engine::GameObject& object, engine::Transform* parent, const Layout& layout);
    engine::World& world;
};

} // namespace moorwake::game::kit
