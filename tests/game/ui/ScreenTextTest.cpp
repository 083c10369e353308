// Text on screen with the real fonts: every text of every language has its glyphs, and every label of the
// boot and lobby screens fits its box in every language, on a wide screen and on an upright phone.
#include "../boot/BootFixture.h"
#include "engine/platform/TextMeasure.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UiTree.h"
#include "game/boot/CSVReader.h"
#include "game/scenes/BootChooser.h"
#include "game/ui/lobby/LobbyUiMgr.h"
#include "game/ui/lobby/NoticePanel.h"
#include "game/ui/lobby/Popups.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace moorwake;
using engine::FontScript;
using engine::TextFace;
using game::LanguageCode;

namespace {
// The loops below cast 0 to 12 to LanguageCode, so the languages must hold those values without
// gaps. A language added after them is not checked until this number grows.
constexpr int LANGUAGES = 13;

// Chinese, Japanese and Korean share code points for Han characters but draw them differently, so
// the language has to pick the font. Languages not listed, Japanese among them, use the Japanese
// one.
FontScript HanFor(LanguageCode code) {
    switch (code) {
    case LanguageCode::kor:
        return FontScript::Korean;
    case LanguageCode::cn_cn:
        return FontScript::SimplifiedChinese;
    case LanguageCode::cn_tw:
        return FontScript::TraditionalChinese;
    default:
        return FontScript::Japanese;
    }
}

// Writes code points as numbers, since a character without a glyph may not be readable in a
// failure message either. "A" gives "U+41 " and an empty input gives an empty string, which the
// glyph test compares against.
std::string Hex(const std::u32string& cps) {
    std::ostringstream out;
    for (const char32_t cp : cps)
        out << "U+" << std::hex << static_cast<uint32_t>(cp) << ' ';
    return out.str();
}

class ScreenText : public ::testing::Test {
  protected:
    void SetUp() override {
        try {
            fonts = std::make_unique<engine::HeadlessFonts>();
        } catch (const std::exception& ex) {
            // The constructor throws when the fonts cannot be set up. Skipping in SetUp keeps the
            // test body from running, so fonts is not used while null.
            GTEST_SKIP() << ex.what();
        }
    }
    // Every character of a text, split into runs the way labels are drawn, is in the font of its run.
    std::u32string Missing(const std::string& text, FontScript han, TextFace face) {
        // A throwaway label, needed because LabelScript takes the script from a label and not from
        // a bare string.
        engine::Text label;
        label.text = text;
        label.face = face;
        std::u32string missing;
        auto& set = fonts->Fonts();
        for (const auto& run : engine::SplitRuns(set, text, engine::LabelScript(label, han), han, face))
            missing += set.MissingGlyphs(run.text, run.script, face);
        return missing;
    }
    // Every label shown now fits its box; returns the ones that do not, for the failure message.
    std::vector<std::string> Overflows(engine::World& world, engine::Vec2 canvas, FontScript han) {
        engine::UiTree tree;
        // Laid out for the size passed in, so one world can be measured both wide and upright
        // without a window. Hidden panels are not measured; callers show what they want checked.
        tree.Rebuild(world, canvas);
        std::vector<std::string> bad;
        auto check = [&](const engine::Text& label, engine::Vec2 box, const std::string& name) {
            // An empty label cannot overflow, and icons are covered by the glyph test instead.
            if (label.text.empty() || label.face == TextFace::Icon) return;
            // A little room to spare: glyph widths do not scale exactly with the pixel size.
            const engine::Vec2 inner(box.x * 0.97f, box.y);
            // The width comes from the real fonts. A box 200 wide is tried as 194, while the
            // height is used in full.
            const auto fitted =
                engine::FitText(label, inner, engine::LabelWidth(fonts->Fonts(), label, han, 1.0f));
            if (!fitted.fits)
                bad.push_back(name + " \"" + label.text + "\" in " + std::to_string(int(box.x)) + "x" +
                              std::to_string(int(box.y)));
        };
        // An option of 0 or more marks an entry of an open dropdown and a negative one an ordinary
        // element, so the two branches never both take the same element.
        for (const auto& e : tree.Elements()) {
            if (e.text != nullptr && e.option < 0)
                check(*e.text, {e.area.width, e.area.height}, e.object->name);
            if (e.dropdown != nullptr && e.option >= 0) {
                // The entries are drawn with the list's type, inset from both sides.
                engine::Text entry;
                // An entry is only a string in the dropdown's list, so a label is made up for it.
                // Its sizes and inset have to match the way the list is drawn, or the check
                // measures something else.
                entry.text = e.dropdown->options[static_cast<size_t>(e.option)];
                entry.fontSize = 36.0f;
                entry.minFontSize = 36.0f * 0.6f;
                // A row 400 wide leaves 352 for the text, and check then takes its three percent
                // off that as well.
                check(entry, {e.area.width - 48.0f, e.area.height}, e.object->name + " entry");
            }
        }
        return bad;
    }
    std::unique_ptr<engine::HeadlessFonts> fonts;
};

const engine::Vec2 WIDE{1920, 1080};
const engine::Vec2 PHONE{1080, 2340}; // 9:19.5
} // namespace

TEST_F(ScreenText, EveryTextOfEveryLanguageHasItsGlyphs) {
    const auto dataDir = std::filesystem::path(MOORWAKE_ASSET_DIR) / "Data";
    int checked = 0;
    for (const char* table : {"data_language", "data_server_name", "data_skin_name"}) {
        const game::TableFile file = game::CSVReader::Load(dataDir, table);
        for (int i = 0; i < LANGUAGES; ++i) {
            const auto code = static_cast<LanguageCode>(i);
            // The language's name selects its column in the table; the assertion after it stops
            // the test when that yields no texts at all.
            const auto texts = game::CSVReader::ReadAliasDic(file, game::ToName(code));
            ASSERT_FALSE(texts.empty()) << table << " " << game::ToName(code);
            for (const auto& [alias, text] : texts) {
                // Both faces are tried for every text, since a glyph may be in one of the fonts
                // and missing from the other.
                for (const TextFace face : {TextFace::Regular, TextFace::Bold}) {
                    EXPECT_EQ(Hex(Missing(text, HanFor(code), face)), "")
                        << table << " " << alias << " in " << game::ToName(code) << ": " << text;
                    ++checked;
                }
            }
        }
    }
    // Guards against a pass on nearly empty tables: more than 3380 checks are needed, which is
    // over 130 texts per language on average, each in two faces.
    EXPECT_GT(checked, 13 * 130 * 2);
    // The icons the screens use are in the icon font.
    for (const char* glyph : {"\xEF\x86\x8C", "\xEF\x80\x85", "\xEF\x81\xB4", "\xEF\x80\x93", "\xEF\x86\xAB"})
        EXPECT_EQ(Hex(fonts->Fonts().MissingGlyphs(glyph, FontScript::Latin, TextFace::Icon)), "");
    // A character no font has is reported, so the check above can fail.
    EXPECT_EQ(Missing("A\xF0\x9F\x9B\xB8", FontScript::Japanese, TextFace::Regular).size(), 1u);
}

TEST_F(ScreenText, BootLabelsFitInEveryLanguageWideAndUpright) {
    testkit::GameWorld boot(testkit::FreshDir("ui-fit-boot"));
    boot.world->LoadScene("Boot");
    auto* chooser = boot.world->FindComponent<game::BootChooser>();
    // The chooser must be up first, as only shown labels are measured.
    ASSERT_TRUE(boot.RunUntil([&] { return chooser->languageChooserShown; }, 600));
    for (int i = 0; i < LANGUAGES; ++i) {
        const auto code = static_cast<LanguageCode>(i);
        // No frame runs between this and the measuring, so the labels must take the new language
        // at once.
        boot.Statics().SetLanguageHeader(code);
        for (bool updatePrompt : {false, true}) {
            // The two panels are switched by hand so that one shows at a time, as when the update
            // prompt replaces the chooser.
            chooser->chooserPanel->SetActive(!updatePrompt);
            chooser->updatePanel->SetActive(updatePrompt);
            for (const engine::Vec2 canvas : {WIDE, PHONE}) {
                const auto bad = Overflows(*boot.world, canvas, HanFor(code));
                EXPECT_TRUE(bad.empty()) << game::ToName(code) << " " << canvas.x << "x" << canvas.y << ": "
                                         << testing::PrintToString(bad);
            }
        }
    }
}

TEST_F(ScreenText, LobbyLabelsAndPopupsFitInEveryLanguageWideAndUpright) {
    game::AppConfig cfg;
    cfg.autoConfirmLanguage = "eng";
    const auto dir = testkit::FreshDir("ui-fit-lobby");
    testkit::GameWorld lobby(dir, cfg);
    ASSERT_TRUE(lobby.BootToLobby());
    auto& world = *lobby.world;
    lobby.Statics().SetCorn(9999999);
    auto* popups = world.FindComponent<game::PopupMgr>();
    auto* ui = world.FindComponent<game::LobbyUiMgr>();
    ASSERT_NE(popups, nullptr);
    ASSERT_NE(ui, nullptr);
    const game::TableFile texts =
        game::CSVReader::Load(std::filesystem::path(MOORWAKE_ASSET_DIR) / "Data", "data_language");
    for (int i = 0; i < LANGUAGES; ++i) {
        const auto code = static_cast<LanguageCode>(i);
        lobby.Statics().SetLanguageHeader(code);
        const auto table = game::CSVReader::ReadAliasDic(texts, game::ToName(code));
        // The notice with the longest failure text of this language.
        std::string longest;
        for (const char* key : {"NOTICE_CONTENT_INTERNET_DISCONNECTED",
                                "NOTICE_CONTENT_ROOM_SERVER_NO_ANSWER", "NOTICE_CONTENT_ROOM_NAME_EMPTY",
                                "NOTICE_CONTENT_ROOM_IS_FULL", "NOTICE_CONTENT_ROOM_NOT_EXIST",
                                "NOTICE_CONTENT_SERVER_IS_FULL", "NOTICE_CONTENT_LOGIN_FAIL"}) {
            if (table.at(key).size() > longest.size()) longest = table.at(key);
        }
        for (const auto type : {game::PopupType::Option, game::PopupType::Lobby_Notice,
                                game::PopupType::Lobby_Reward, game::PopupType::Lobby_Progress}) {
            for (const auto other : {game::PopupType::Option, game::PopupType::Lobby_Notice,
                                     game::PopupType::Lobby_Reward, game::PopupType::Lobby_Progress})
                popups->HidePopup(other);
            if (type == game::PopupType::Lobby_Notice) {
                ui->ShowNotice(table.at("NOTICE_TITLE_ERROR"), longest);
            } else {
                popups->ShowPopup(type);
            }
            if (type == game::PopupType::Lobby_Reward) ui->noticePanel->contentTxt->text = "+99999";
            world.Find("QuitPopup")->GetComponent<game::Popup>()->Show();
            world.Find("QuitPopup")->GetComponent<game::Popup>()->Hide();
            world.Step(1.0 / 60.0);
            for (const engine::Vec2 canvas : {WIDE, PHONE}) {
                const auto bad = Overflows(world, canvas, HanFor(code));
                EXPECT_TRUE(bad.empty()) << game::ToName(code) << " " << game::ToName(type) << " " << canvas.x
                                         << "x" << canvas.y << ": " << testing::PrintToString(bad);
            }
        }
        // The quit question, and an open quality list.
        for (const auto other : {game::PopupType::Option, game::PopupType::Lobby_Notice,
                                 game::PopupType::Lobby_Reward, game::PopupType::Lobby_Progress})
            popups->HidePopup(other);
        world.Find("QuitPopup")->GetComponent<game::Popup>()->Show();
        for (const engine::Vec2 canvas : {WIDE, PHONE}) {
            const auto bad = Overflows(world, canvas, HanFor(code));
            EXPECT_TRUE(bad.empty()) << game::ToName(code) << " quit: " << testing::PrintToString(bad);
        }
        world.Find("QuitPopup")->GetComponent<game::Popup>()->Hide();
        popups->ShowPopup(game::PopupType::Option);
        world.Find("PerformDropdown")->GetComponent<engine::Dropdown>()->expanded = true;
        for (const engine::Vec2 canvas : {WIDE, PHONE}) {
            const auto bad = Overflows(world, canvas, HanFor(code));
            EXPECT_TRUE(bad.empty()) << game::ToName(code)
                                     << " quality list: " << testing::PrintToString(bad);
        }
        world.Find("PerformDropdown")->GetComponent<engine::Dropdown>()->expanded = false;
    }
    lobby.world.reset();
    std::filesystem::remove_all(dir);
}
