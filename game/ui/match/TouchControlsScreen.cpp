// Layout and look of the match's touch controls, and the view that moves the pads with the thumbs.
#include "game/ui/match/TouchControlsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/match/AttackButton.h"
#include "game/ui/match/InputManager.h"
#include "game/ui/match/SkillButton.h"

namespace moorwake::game {

namespace {
using engine::Color;
using engine::Vec2;
using kit::At;

// Icon-font code points.
constexpr const char* GLYPH_SPEAR = "\xEF\x85\xB8";   // a long arrow
constexpr const char* GLYPH_THROW = "\xEF\x85\xB6";   // a long arrow upward: the human's spear throw
constexpr const char* GLYPH_PAW = "\xEF\x86\xB0";     // the T-Rex's bite
constexpr const char* GLYPH_ROAR = "\xEF\x82\xA1";    // a bullhorn
constexpr const char* GLYPH_FLASK = "\xEF\x83\x83";   // the stamina potion
constexpr const char* GLYPH_ROCKET = "\xEF\x84\xB5";  // the speed potion
constexpr const char* GLYPH_COMPASS = "\xEF\x85\x8E"; // the locator
constexpr const char* GLYPH_BOMB = "\xEF\x87\xA2";    // the grenade
constexpr const char* GLYPH_SMILE = "\xEF\x84\x98";
constexpr const char* GLYPH_MUSIC = "\xEF\x80\x81"; // the dance

constexpr Color PAD_RING = theme::Rgb(243, 241, 232, 0.16f);
constexpr Color PAD_BORDER = theme::Rgb(243, 241, 232, 0.55f);
constexpr Color STICK = theme::Rgb(243, 241, 232, 0.6f);
// Over a button while it cools down or is blocked.
constexpr Color COOLING = theme::Rgb(4, 8, 12, 0.7f);

engine::Image& Circle(engine::GameObject& object, float size, Color top, Color bottom) {
    auto& img = object.AddComponent<engine::Image>();
    img.color = top;
    img.bottomColor = bottom;
    img.cornerRadius = size * 0.5f;
    img.borderWidth = 4.0f;
    img.borderColor = theme::Rgb(8, 14, 20, 0.6f);
    img.shadow = 12.0f;
    return img;
}

PadPictures Pad(kit::Kit& ui, engine::Transform& canvas, const std::string& name) {
    const float pad = TouchControlsView::PAD_SIZE, stick = TouchControlsView::STICK_SIZE;
    auto& ring = ui.Node(name, &canvas, At({0.5f, 0.5f}, {0, 0}, {pad, pad}));
    auto& ringImg = ring.AddComponent<engine::Image>();
    ringImg.color = PAD_RING;
    ringImg.cornerRadius = pad * 0.5f;
    ringImg.borderWidth = 5.0f;
    ringImg.borderColor = PAD_BORDER;
    ringImg.raycastTarget = false; // the pads never stop a finger: the areas under them take it
    auto& knob = ui.Node(name + "Stick", &ring.transform(), At({0.5f, 0.5f}, {0, 0}, {stick, stick}));
    auto& knobImg = knob.AddComponent<engine::Image>();
    knobImg.color = STICK;
    knobImg.cornerRadius = stick * 0.5f;
    knobImg.raycastTarget = false;
    return PadPictures{ring.GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>(),
                       knob.GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>(),
                       ringImg.SelfRef<engine::Image>(), knobImg.SelfRef<engine::Image>()};
}

// A round button with its icon and, over both, the overlay that shows what is left of a cool-down.
struct RoundButton {
    engine::Button* button;
    engine::Text* icon;
    engine::Image* overlay;
};

RoundButton Round(kit::Kit& ui, engine::Transform& canvas, const std::string& name, Vec2 offset, float size,
                  Color top, Color bottom, const char* glyph, bool withOverlay) {
    auto& object = ui.Node(name, &canvas, At({1.0f, 0.0f}, offset, {size, size}));
    Circle(object, size, top, bottom);
    auto& button = object.AddComponent<engine::Button>();
    auto& icon = ui.Icon(name + "Icon", &object.transform(), kit::Fill(), glyph, size * 0.42f, theme::INK);
    engine::Image* overlay = nullptr;
    if (withOverlay) {
        overlay =
            &ui.Node(name + "DisableImg", &object.transform(), kit::Fill()).AddComponent<engine::Image>();
        overlay->color = COOLING;
        overlay->cornerRadius = size * 0.5f;
        overlay->raycastTarget = false; // a press lands on the button, which ignores it while cooling
    }
    return RoundButton{&button, &icon, overlay};
}

engine::RectAnchors Centred(Vec2 offset, float size) {
    return At({0.5f, 0.5f}, offset, {size, size});
}
} // namespace

const char* SkillGlyph(SpriteType sprite) {
    switch (sprite) {
    case SpriteType::Icon_Item_Steampack:
        return GLYPH_ROCKET;
    case SpriteType::Icon_Item_Stamina_Potion:
        return GLYPH_FLASK;
    case SpriteType::Icon_Item_Active_GPS:
        return GLYPH_COMPASS;
    case SpriteType::Icon_Item_Bullet_Grenade:
        return GLYPH_BOMB;
    case SpriteType::Icon_Item_Bullet_Spear:
        return GLYPH_SPEAR;
    case SpriteType::Icon_Item_Skill_Dino_Roar:
        return GLYPH_ROAR;
    default:
        return "";
    }
}

const char* AttackGlyph(const AttackButton& button) {
    return button.iconImg == button.t_RexAttackSprite ? GLYPH_PAW : GLYPH_THROW;
}

TouchControls BuildTouchControls(engine::World& world) {
    kit::Kit ui(world);
    auto& canvasObj = ui.Node("ControlsCanvas", nullptr, kit::Fill());
    auto& canvas = canvasObj.transform();
    TouchControls built;
    auto& view = world.CreateObject("TouchControlsView").AddComponent<TouchControlsView>();
    view.canvas = canvasObj.SelfRef();
    view.movePad = Pad(ui, canvas, "MovePad");
    view.sightPad = Pad(ui, canvas, "SightPad");

    // Lower right, under the right thumb: attack largest and outermost, the item beside it.
    const RoundButton attack =
        Round(ui, canvas, "AttackBtn", {-70, 70}, 250, theme::EMBER, theme::EMBER_DEEP, GLYPH_THROW, true);
    const RoundButton skill =
        Round(ui, canvas, "SkillBtn", {-350, 60}, 180, theme::SLATE, theme::SLATE_DEEP, "", true);
    // The emotes above the item button, left of the player list that grows down the right edge.
    const RoundButton smile = Round(ui, canvas, "Emoji_SmileBtn", {-380, 270}, 100, theme::SLATE,
                                    theme::SLATE_DEEP, GLYPH_SMILE, false);
    const RoundButton dance = Round(ui, canvas, "Emoji_DanceBtn", {-500, 270}, 100, theme::SLATE,
                                    theme::SLATE_DEEP, GLYPH_MUSIC, false);
    smile.icon->color = theme::CORN;
    dance.icon->color = theme::CORN;

    auto cooltime = [](const RoundButton& round, auto& component) {
        component.button = round.button->SelfRef<engine::Button>();
        component.disableImg = round.overlay->SelfRef<engine::Image>();
    };
    auto& attackBtn = attack.button->gameObject().AddComponentWith<AttackButton>(
        [&](AttackButton& b) { cooltime(attack, b); });
    auto& skillBtn =
        skill.button->gameObject().AddComponentWith<SkillButton>([&](SkillButton& b) { cooltime(skill, b); });
    view.attackIcon = attack.icon->SelfRef<engine::Text>();
    view.skillIcon = skill.icon->SelfRef<engine::Text>();
    built.attack = attackBtn.SelfRef<AttackButton>();
    built.skill = skillBtn.SelfRef<SkillButton>();
    built.smile = smile.button->SelfRef<engine::Button>();
    built.dance = dance.button->SelfRef<engine::Button>();
    built.view = view.SelfRef<TouchControlsView>();
    return built;
}

void BindTouchControls(const TouchControls& built, InputManager& controls) {
    if (TouchControlsView* view = built.view.Get()) view->controls = controls.SelfRef<InputManager>();
}

void TouchControlsView::LateUpdate() {
    const InputManager* hub = controls.Get();
    if (hub == nullptr) return;
    Follow(movePad, hub->moveTouch.isTouch, hub->joystick.PadPosition(), hub->joystick.StickPosition(), true);
    Follow(sightPad, hub->sightTouch.isTouch, hub->sightJoystick.PadPosition(),
           hub->sightJoystick.StickPosition(), false);
    if (const SkillButton* skill = hub->skillBtn.Get()) {
        if (engine::Text* icon = skillIcon.Get()) icon->text = SkillGlyph(skill->iconImg);
    }
    if (const AttackButton* attack = hub->attackBtn.Get()) {
        if (engine::Text* icon = attackIcon.Get()) icon->text = AttackGlyph(*attack);
    }
}

// A held pad is placed from the canvas centre, where the pad measures its thumb; a free one from the corner.
void TouchControlsView::Follow(const PadPictures& pictures, bool held, Vec2 padAt, Vec2 stickAt,
                               bool showFree) {
    engine::RectTransform* pad = pictures.pad.Get();
    engine::RectTransform* stick = pictures.stick.Get();
    if (pad == nullptr || stick == nullptr) return;
    pad->gameObject().SetActive(held || showFree);
    if (held) {
        pad->SetLandscape(Centred(padAt, PAD_SIZE));
        stick->anchoredPosition = stickAt;
    } else {
        pad->SetLandscape(engine::RectAnchors{Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f),
                                              Vec2(MOVE_REST_X, MOVE_REST_Y), Vec2(PAD_SIZE, PAD_SIZE),
                                              Vec2(0.5f, 0.5f)});
        stick->anchoredPosition = Vec2(0.0f, 0.0f);
    }
    // Brighter under a thumb, so the player sees the pad took it.
    if (engine::Image* ring = pictures.padImg.Get())
        ring->color = held ? PAD_RING.WithAlpha(0.26f) : PAD_RING;
}

} // namespace moorwake::game
