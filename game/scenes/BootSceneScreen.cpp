// The boot scene's screen: the first-run language chooser, the update prompt and the version label.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/boot/Init.h"
#include "game/scenes/BootChooser.h"
#include "game/scenes/BootScene.h"
#include "game/ui/kit/ThemedCanvas.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/text/TextAliases.h"

namespace moorwake::game {

using engine::Vec2;
using kit::At;
using kit::ButtonKind;
using kit::TopBand;
using kit::TopLeft;

namespace {
// Builds the boot canvas and wires it to its logic. The logo and both cards get two placements,
// the first for a wide screen and the second for an upright one. The chooser card is filled with
// one chip per language and the update card with its text and store button, and both cards start
// inactive. A BootChooser on the canvas then takes references to the cards, the chips, the status
// label and Init, so these must exist before it is added. Clicks on the two buttons reach it
// through subscriptions held by a component on the same canvas.
constexpr int CHOOSER_LANGUAGES = 13;

// Chips of the chooser: five to a row across a wide screen, two upright; a short last row is centred.
kit::Layout ChipPlace(int i) {
    // Wide card, 1560 across: a full row is 5 * 272 + 4 * 24 = 1456 wide and starts at x = 52.
    // Chips 10 to 12 form a row of three, 864 wide, which starts at x = 348. The row width is
    // meaningful for i from 0 to CHOOSER_LANGUAGES - 1.
    constexpr float W = 272.0f, H = 100.0f, GAP = 24.0f, TOP = 170.0f;
    const int row = i / 5, col = i % 5;
    const int inRow = std::min(5, CHOOSER_LANGUAGES - row * 5);
    const float rowWidth = static_cast<float>(inRow) * W + static_cast<float>(inRow - 1) * GAP;
    const float x = (1560.0f - rowWidth) * 0.5f + static_cast<float>(col) * (W + GAP);
    // Upright card, 1000 across: two columns of 420 with a gap of 26 start at x = 67 and x = 513.
    // Chip 12 is alone in its row and keeps the left column, at y = 190 + 6 * 138 = 1018. The
    // widths 1560 and 1000 repeat the card sizes in BuildBootScreen, and the 5 and 2 repeat the
    // column counts BootChooser keeps for the arrow keys, so they have to change together.
    constexpr float PW = 420.0f, PH = 112.0f, PGAP = 26.0f;
    const int prow = i / 2, pcol = i % 2;
    const float px = (1000.0f - (2.0f * PW + PGAP)) * 0.5f + static_cast<float>(pcol) * (PW + PGAP);
    return kit::Layout(TopLeft(x, TOP + static_cast<float>(row) * (H + GAP), W, H),
                       TopLeft(px, TOP + 20.0f + static_cast<float>(prow) * (PH + PGAP), PW, PH));
}
} // namespace

void BuildBootScreen(engine::World& world, Init& init) {
    kit::Kit ui(world);
    auto& canvas = ui.Node("BootCanvas", nullptr, kit::Fill());
    canvas.AddComponent<ThemedCanvas>();
    ui.Backdrop("Backdrop", &canvas.transform());
    auto& logo = ui.Label("Logo", &canvas.transform(),
                          kit::Layout(At(Vec2(0.5f, 1.0f), Vec2(0, -60), Vec2(1200, 140)),
                                      At(Vec2(0.5f, 1.0f), Vec2(0, -120), Vec2(1000, 160))),
                          "Moorwake", theme::DISPLAY, theme::CORN);
    logo.outlineWidth = 5.0f;
    logo.outlineColor = theme::OUTLINE;

    // The chooser, hidden until the boot finds no language chosen yet.
    auto& chooser = ui.Card("LanguageChooser", &canvas.transform(),
                            kit::Layout(At(Vec2(0.5f, 0.5f), Vec2(0, -50), Vec2(1560, 720)),
                                        At(Vec2(0.5f, 0.5f), Vec2(0, -60), Vec2(1000, 1460))));
    auto& chooserT = chooser.transform();
    ui.Icon("LanguageIcon", &chooserT, kit::Layout(TopLeft(48, 44, 80, 80)), theme::icon::LANGUAGE, 54,
            theme::CORN);
    ui.AliasLabel("LanguageTitle", &chooserT, TopBand(44, 80, 140), "BOOT_LANGUAGE_TITLE", theme::TITLE);
    auto& group = chooser.gameObject().AddComponent<engine::ToggleGroup>();
    std::vector<engine::Ref<engine::Toggle>> toggles;
    // The index is the language code, so toggles[i] holds the chip of code i, which is the order
    // BootChooser expects of languageToggles. A language added at the end of the enum gets no chip
    // until CHOOSER_LANGUAGES grows with it.
    for (int i = 0; i < CHOOSER_LANGUAGES; ++i) {
        const auto code = static_cast<LanguageCode>(i);
        auto& chip =
            ui.Chip("Language_" + std::string(ToName(code)), &chooserT, ChipPlace(i), theme::HEADING);
        chip.SetGroup(&group);
        chip.gameObject().AddComponentWith<Toggle_Language>([&](Toggle_Language& t) { t.language = code; });
        toggles.push_back(chip.SelfRef<engine::Toggle>());
    }
    auto& confirm = ui.Button("LanguageConfirmBtn", &chooserT,
                              kit::Layout(At(Vec2(0.5f, 0.0f), Vec2(0, 48), Vec2(600, 120)),
                                          At(Vec2(0.5f, 0.0f), Vec2(0, 60), Vec2(760, 140))),
                              "BOOT_LANGUAGE_CONFIRM", theme::icon::CHECK, ButtonKind::Primary);
    chooser.gameObject().SetActive(false);

    // The update prompt: the only thing to act on once a newer version is out.
    auto& update = ui.Card("UpdatePrompt", &canvas.transform(),
                           kit::Layout(At(Vec2(0.5f, 0.5f), Vec2(0, -40), Vec2(1100, 640)),
                                       At(Vec2(0.5f, 0.5f), Vec2(0, -40), Vec2(960, 980))));
    auto& updateT = update.transform();
    ui.Icon("UpdateIcon", &updateT, TopBand(44, 110, 40), theme::icon::DOWNLOAD, 84, theme::CORN);
    ui.AliasLabel("UpdateTitle", &updateT, TopBand(170, 80, 60), "BOOT_UPDATE_TITLE", theme::TITLE);
    auto& content =
        ui.AliasLabel("UpdateContent", &updateT, kit::Layout(TopBand(270, 150, 70), TopBand(280, 400, 70)),
                      "BOOT_UPDATE_CONTENT", theme::BODY, theme::MUTED);
    content.wrap = true;
    auto& store = ui.Button("UpdateStoreBtn", &updateT,
                            kit::Layout(At(Vec2(0.5f, 0.0f), Vec2(0, 48), Vec2(560, 120)),
                                        At(Vec2(0.5f, 0.0f), Vec2(0, 60), Vec2(700, 140))),
                            "BOOT_UPDATE_BTN", theme::icon::DOWNLOAD, ButtonKind::Primary);
    update.gameObject().SetActive(false);

    auto& status = ui.Label("BootPrompt", &canvas.transform(),
                            kit::Layout(At(Vec2(0.5f, 0.0f), Vec2(0, 110), Vec2(900, 60))), "", theme::BODY,
                            theme::MUTED);
    auto& ver = ui.Label("VerTxt", &canvas.transform(),
                         kit::Layout(At(Vec2(1.0f, 0.0f), Vec2(-36, 28), Vec2(420, 44))), "", theme::CAPTION,
                         theme::MUTED, engine::TextAlignment::Right);
    ver.gameObject().AddComponent<VerTxt>();

    // The logic sits on the canvas and not on a card, because both cards are inactive at this
    // point.
    auto& chooserLogic = canvas.AddComponentWith<BootChooser>([&](BootChooser& c) {
        c.init = init.SelfRef<Init>();
        c.promptText = status.SelfRef<engine::Text>();
        c.chooserPanel = chooser.gameObject().SelfRef();
        c.updatePanel = update.gameObject().SelfRef();
        c.languageToggles = toggles;
    });
    auto logic = chooserLogic.SelfRef<BootChooser>();
    auto& binding = canvas.AddComponent<SceneButtonBindings>();
    // The callback holds a Ref by value, since the local references are gone by the time a click
    // comes. The test skips the call once the chooser no longer exists.
    binding.subs.push_back(confirm.onClick.Subscribe([logic] {
        if (logic) logic->Confirm();
    }));
    binding.subs.push_back(store.onClick.Subscribe([logic] {
        if (logic) logic->OpenStore();
    }));
}

} // namespace moorwake::game
