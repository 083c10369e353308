// The minimap's two panels and the aiming mark, in the game's theme.
#include "game/ui/match/MinimapScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/map/MapAsset.h"
#include "game/match/GameHandler.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/match/AimingMark.h"
#include "game/ui/match/MinimapCam.h"

#include <algorithm>

namespace moorwake::game {

namespace {
using kit::At;
using kit::Layout;

constexpr const char* ICON_EXPAND = "\xEF\x81\xA5";
constexpr const char* ICON_CLOSE = "\xEF\x80\x8D";

// A frame with nothing inside: the picture is drawn under the interface, so the face stays clear.
engine::GameObject& Frame(kit::Kit& ui, const char* name, engine::Transform& parent, const Layout& layout) {
    auto& obj = ui.Node(name, &parent, layout);
    obj.AddComponentWith<engine::Image>([](engine::Image& img) {
        img.color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
        img.borderWidth = 6.0f;
        img.borderColor = theme::CARD_BORDER;
        img.cornerRadius = 8.0f;
    });
    return obj;
}
} // namespace

MinimapCam& BuildMinimap(kit::Kit& ui, engine::Transform& canvas, GameHandler& gameHandler,
                         const MapAsset* map) {
    auto& small = Frame(ui, "MinimapBtn", canvas,
                        Layout(At({1.0f, 1.0f}, {-30.0f, -40.0f}, {340.0f, 340.0f}),
                               At({1.0f, 1.0f}, {-24.0f, -120.0f}, {320.0f, 320.0f})));
    auto& open = small.AddComponent<engine::Button>();
    ui.Icon("MinimapOpenIcon", &small.transform(), At({0.0f, 0.0f}, {10.0f, 10.0f}, {44.0f, 44.0f}),
            ICON_EXPAND, 30.0f, theme::INK);
    auto& wideFrame = Frame(ui, "WideMapImg", canvas,
                            Layout(At({0.5f, 0.5f}, {0.0f, 0.0f}, {940.0f, 940.0f}),
                                   At({0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 1000.0f})));
    // The large map takes the presses over it; only its close button closes it.
    auto& close =
        ui.Button("MinimapCloseBtn", &wideFrame.transform(), At({1.0f, 1.0f}, {40.0f, 40.0f}, {96.0f, 96.0f}),
                  "", ICON_CLOSE, kit::ButtonKind::Secondary);
    wideFrame.SetActive(false);
    auto& cam = ui.Node("MinimapCam", &canvas, kit::Fill()).AddComponentWith<MinimapCam>([&](MinimapCam& m) {
        if (map != nullptr) {
            m.bounds = map->minimapBounds;
            const MinimapBounds& b = map->minimapBounds;
            m.firstPos = engine::Vec3((b.minX + b.maxX) * 0.5f, m.firstY, (b.minZ + b.maxZ) * 0.5f);
            // The large map shows as far as the corner map can reach.
            m.wideOrthoSize = std::max(b.maxX - b.minX, b.maxZ - b.minZ) * 0.5f + m.orthoSize * 0.5f;
        }
        m.gameHandler = gameHandler.SelfRef<GameHandler>();
        m.minimapBtn = open.SelfRef<engine::Button>();
        m.minimapCloseBtn = close.SelfRef<engine::Button>();
        m.minimapImg = small.SelfRef();
        m.wideMapImg = wideFrame.SelfRef();
    });
    return cam;
}

AimingMark& BuildAimingMark(kit::Kit& ui, engine::Transform& canvas, GameHandler& gameHandler) {
    auto& holder = ui.Node("AimingMark", &canvas, kit::Fill());
    auto& img = ui.Icon("AimingImg", &holder.transform(), At({0.5f, 0.5f}, {0.0f, 40.0f}, {90.0f, 90.0f}),
                        theme::icon::CROSSHAIRS, 72.0f, theme::INK);
    img.outlineWidth = 3.0f;
    img.outlineColor = theme::OUTLINE;
    img.gameObject().SetActive(false);
    return holder.AddComponentWith<AimingMark>([&](AimingMark& a) {
        a.gameHandler = gameHandler.SelfRef<GameHandler>();
        a.aimingImg = img.gameObject().SelfRef();
    });
}

} // namespace moorwake::game
