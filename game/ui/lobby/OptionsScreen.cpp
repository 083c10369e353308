// The options popup: volume, sight sensitivity, graphics quality, language and region, the cloud buttons,
// quit and save. Wide screens get two columns, upright ones one.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/OptionCanvas.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/text/TextAliases.h"

namespace moorwake::game {

using engine::Vec2;
using kit::At;
using kit::ButtonKind;
using kit::Layout;
using kit::TopBand;
using kit::TopLeft;

namespace {
// Rows of the left column, by index: (y on a wide screen, y upright).
constexpr float ROW_Y[] = {150.0f, 250.0f, 350.0f};

// Builds the options popup as a holder, which carries the Popup, the OptionCanvas and the button
// bindings, and a layer under it, which holds the drawn card and is switched on and off. Small
// helpers work out the places of the rows and chips; a Layout made of two placements takes the
// wide one first and the upright one second. The builder creates the controls, gives OptionCanvas
// refs to them and then connects the buttons, so the controls have to exist before OptionCanvas is
// added.
struct RowParts {
    Layout icon, label, control;
};
// The index must be 0 to 2, the entries of ROW_Y. The offsets centre the icon and the control on
// the 80 high label: for row 1 at y 250, the icon covers 260 to 320 and the control 258 to 322,
// both around 290.
RowParts Row(int i) {
    const float y = ROW_Y[i];
    return RowParts{Layout(TopLeft(48, y + 10, 60, 60)),
                    Layout(TopLeft(118, y, 330, 80), TopLeft(118, y, 340, 80)),
                    Layout(TopLeft(460, y + 8, 348, 64), TopLeft(476, y + 8, 476, 64))};
}
// Fills a grid of three columns row by row, with its own steps for each screen shape. Language
// chip 4 falls in column 1 of row 1, so with tops 214 and 536 it lands at (1112, 300) on a wide
// screen and (360, 628) on an upright one.
Layout ChipAt(int i, float wideTop, float uprightTop) {
    const float wx = 860.0f + static_cast<float>(i % 3) * 252.0f;
    const float wy = wideTop + static_cast<float>(i / 3) * 86.0f;
    const float ux = 48.0f + static_cast<float>(i % 3) * 312.0f;
    const float uy = uprightTop + static_cast<float>(i / 3) * 92.0f;
    return Layout(TopLeft(wx, wy, 228, 72), TopLeft(ux, uy, 280, 76));
}
} // namespace

Popup& BuildOptionsPopup(engine::World& world, engine::Transform& parent, std::function<void()> askQuit) {
    kit::Kit ui(world);
    auto& holder = ui.Node("OptionPopup", &parent, kit::Fill());
    auto& card = ui.PopupCard("OptionPopupLayer", &holder.transform(),
                              Layout(At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1640, 940)),
                                     At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1000, 1800))));
    auto& layer = holder.transform().Children().front()->gameObject();
    auto& t = card.transform();
    ui.Icon("OptionIcon", &t, TopLeft(48, 40, 70, 70), theme::icon::COG, 50, theme::CORN);
    ui.AliasLabel("OptionTitle", &t, TopLeft(128, 36, 900, 80), "OPTION_TITLE", theme::TITLE, theme::INK,
                  engine::TextAlignment::Left);
    auto& close = ui.Button("OptionCloseBtn", &t, At(Vec2(1, 1), Vec2(-32, -32), Vec2(96, 96)), "",
                            theme::icon::CLOSE, ButtonKind::Quiet);

    const char* rowIcons[] = {theme::icon::VOLUME, theme::icon::CROSSHAIRS, theme::icon::DESKTOP};
    const char* rowAliases[] = {"OPTION_VOLUME", "OPTION_SENSITIVITY", "OPTION_GRAPHICS"};
    for (int i = 0; i < 3; ++i) {
        const RowParts r = Row(i);
        ui.Icon(std::string("OptionRowIcon") + std::to_string(i), &t, r.icon, rowIcons[i], 40, theme::MUTED);
        // Long compound words (German has some) may go down to the body's floor here.
        auto& label = ui.AliasLabel(std::string(rowAliases[i]) + "Txt", &t, r.label, rowAliases[i],
                                    theme::HEADING, theme::INK, engine::TextAlignment::Left);
        label.minFontSize = theme::BODY.min;
    }
    auto& volume = ui.Slider("VolumeSlider", &t, Row(0).control, 0.0f, 1.0f);
    auto& sight = ui.Slider("SightSlider", &t, Row(1).control, 10.0f, 300.0f);
    auto& perform = ui.Dropdown("PerformDropdown", &t, Row(2).control);
    perform.options.assign(4, "");
    perform.gameObject().AddComponentWith<DropdownAlias>([](DropdownAlias& d) {
        d.alias = {"OPTION_GRAPHICS_ULTRA", "OPTION_GRAPHICS_HIGH", "OPTION_GRAPHICS_MEDIUM",
                   "OPTION_GRAPHICS_LOW"};
    });

    // Language and region: chips that each set one option.
    ui.Icon("OptionLanguageIcon", &t, Layout(TopLeft(860, 146, 56, 56), TopLeft(48, 466, 56, 56)),
            theme::icon::LANGUAGE, 40, theme::MUTED);
    ui.AliasLabel("OptionLanguageTxt", &t, Layout(TopLeft(926, 140, 666, 66), TopLeft(114, 460, 838, 66)),
                  "OPTION_LANGUAGE", theme::HEADING, theme::INK, engine::TextAlignment::Left);
    auto& languages = ui.Node("LanguageToggles", &t, kit::Fill()).AddComponent<engine::ToggleGroup>();
    for (int i = 0; i < 13; ++i) {
        const auto code = static_cast<LanguageCode>(i);
        auto& chip =
            ui.Chip("OptionLanguage_" + std::string(ToName(code)), &t, ChipAt(i, 214, 536), theme::BODY);
        chip.SetGroup(&languages);
        chip.gameObject().AddComponentWith<Toggle_Language>([&](Toggle_Language& l) { l.language = code; });
    }
    ui.Icon("OptionServerIcon", &t, Layout(TopLeft(860, 660, 56, 56), TopLeft(48, 1010, 56, 56)),
            theme::icon::GLOBE, 40, theme::MUTED);
    ui.AliasLabel("OptionServerTxt", &t, Layout(TopLeft(926, 654, 666, 66), TopLeft(114, 1004, 838, 66)),
                  "OPTION_SERVER", theme::HEADING, theme::INK, engine::TextAlignment::Left);
    auto& regions = ui.Node("ServerToggles", &t, kit::Fill()).AddComponent<engine::ToggleGroup>();
    for (int i = 0; i < 6; ++i) {
        const auto code = static_cast<ServerCode>(i);
        auto& chip =
            ui.Chip("OptionServer_" + std::string(ToName(code)), &t, ChipAt(i, 730, 1080), theme::BODY);
        chip.SetGroup(&regions);
        chip.gameObject().AddComponentWith<Toggle_Server>([&](Toggle_Server& s) { s.serverCode = code; });
    }

    auto& cloudSave =
        ui.Button("CloudSaveBtn", &t, Layout(TopLeft(48, 480, 370, 104), TopLeft(48, 1290, 440, 110)),
                  "OPTION_CLOUD_SAVE", theme::icon::CLOUD_UP, ButtonKind::Quiet);
    auto& cloudLoad =
        ui.Button("CloudLoadBtn", &t, Layout(TopLeft(438, 480, 370, 104), TopLeft(512, 1290, 440, 110)),
                  "OPTION_CLOUD_LOAD", theme::icon::CLOUD_DOWN, ButtonKind::Quiet);
    auto& quit =
        ui.Button("OptionQuitBtn", &t, Layout(TopLeft(48, 612, 370, 110), TopLeft(48, 1430, 440, 120)),
                  "LOBBY_QUIT_TITLE", theme::icon::POWER, ButtonKind::Danger);
    auto& save =
        ui.Button("OptionSaveBtn", &t, Layout(TopLeft(438, 612, 370, 110), TopLeft(512, 1430, 440, 120)),
                  "OPTION_SAVE", theme::icon::CHECK, ButtonKind::Primary);

    auto& popup = holder.AddComponentWith<Popup>([&](Popup& p) {
        p.popupType = PopupType::Option;
        p.canvas = layer.SelfRef();
    });
    auto& option = holder.AddComponentWith<OptionCanvas>([&](OptionCanvas& o) {
        o.volumeSlider = volume.SelfRef<engine::Slider>();
        o.sightSlider = sight.SelfRef<engine::Slider>();
        o.performDropdown = perform.SelfRef<engine::Dropdown>();
        o.cloudSaveBtn = cloudSave.SelfRef<engine::Button>();
        o.cloudLoadBtn = cloudLoad.SelfRef<engine::Button>();
    });
    // Without an account service the cloud buttons show but take no presses; the lobby gives them actions.
    cloudSave.SetInteractable(false);
    cloudLoad.SetInteractable(false);

    auto& bindings = holder.AddComponent<SceneButtonBindings>();
    auto optionRef = option.SelfRef<OptionCanvas>();
    auto popupRef = popup.SelfRef<Popup>();
    auto saveAndClose = [optionRef, popupRef] {
        if (optionRef) optionRef->SaveOptionData();
        if (popupRef) popupRef->Hide();
    };
    bindings.subs.push_back(save.onClick.Subscribe(saveAndClose));
    bindings.subs.push_back(close.onClick.Subscribe(saveAndClose));
    bindings.subs.push_back(cloudSave.onClick.Subscribe([optionRef] {
        if (optionRef) optionRef->OnClickSaveBtn();
    }));
    bindings.subs.push_back(cloudLoad.onClick.Subscribe([optionRef] {
        if (optionRef) optionRef->OnCllickLoadBtn();
    }));
    bindings.subs.push_back(quit.onClick.Subscribe([popupRef, askQuit = std::move(askQuit)] {
        if (popupRef) popupRef->Hide();
        if (askQuit) askQuit();
    }));
    layer.SetActive(false);
    return popup;
}

} // namespace moorwake::game
