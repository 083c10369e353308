// A phone-sized window in a real match, played by touch: the pads and buttons are drawn, a thumb pushed up
// on the drawn move pad walks the character along its view, a tap on the attack button starts its
// cool-down and the overlay darkens the button while it lasts; and the match clock's last minute brings
// the night into the window's picture. MOORWAKE_SCREENSHOT_DIR=<dir> keeps what it saw as PNG files.
#include "../../sim/SimConditions.h"

#include "MatchView.h"
#include "PngFile.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiTree.h"
#include "game/character/CharMotion.h"
#include "game/ui/match/AttackButton.h"
#include "game/view/MatchControls.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace moorwake;

namespace {

constexpr int PHONE_WIDTH = 800; // a 20:9 phone held sideways, at a third of its pixels
constexpr int PHONE_HEIGHT = 360;

struct Played {
    sim::SimHarness h;
    std::vector<sim::SimPeer*> peers;
    sim::SimPeer* me = nullptr;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<apps::MatchView> view;
    std::unique_ptr<game::MatchControls> controls;

    explicit Played(sim::SimOptions o) : h(std::move(o)) {}

    // Joins two players and opens the window on the human's peer; false when there is no video here.
    bool Open() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        peers = sim::JoinRandom(h, 2);
        EXPECT_TRUE(h.RunUntil([&] { return sim::AllIn(peers, game::GameState::InGame); }, 30.0));
        me = sim::HumanPeer(peers);
        EXPECT_NE(me, nullptr);
        if (me == nullptr) return false;
        engine::WindowOptions options;
        options.width = PHONE_WIDTH;
        options.height = PHONE_HEIGHT;
        try {
            window = std::make_unique<engine::Window>(me->World(), options);
        } catch (const std::exception&) {
            return false;
        }
        view = std::make_unique<apps::MatchView>(me->World(), *window, MOORWAKE_ART_DIR, MOORWAKE_MAP_FILE);
        controls = std::make_unique<game::MatchControls>(me->World(), window->Tree());
        h.Step();
        return true;
    }

    const engine::UiElement* Drawn(const char* name) {
        for (const engine::UiElement& e : window->Tree().Elements()) {
            if (e.object->name == name) return &e;
        }
        return nullptr;
    }
    // A canvas point as SDL's normalised touch coordinates (origin top-left).
    SDL_Event Finger(Uint32 type, engine::Vec2 canvasPoint) {
        const engine::Vec2 size = window->Tree().CanvasSize();
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = canvasPoint.x / size.x;
        e.tfinger.y = 1.0f - canvasPoint.y / size.y;
        e.tfinger.pressure = 1.0f;
        return e;
    }
    void Touch(Uint32 type, engine::Vec2 canvasPoint) {
        SDL_Event e = Finger(type, canvasPoint);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        h.Step();
    }
    // With MOORWAKE_SCREENSHOT_DIR set, the next frame is kept there as a PNG file.
    void Keep(const char* file) {
        const char* out = std::getenv("MOORWAKE_SCREENSHOT_DIR");
        if (out == nullptr) return;
        window->RequestCapture();
        h.Step();
        ASSERT_TRUE(window->HasCapture());
        apps::WritePng(std::string(out) + "/" + file,
                       engine::render::Image{window->PixelWidth(), window->PixelHeight(), window->Capture()});
    }
    // Mean brightness of the captured frame over a canvas rectangle.
    double Brightness(const engine::UiRect& r) {
        window->RequestCapture();
        h.Step();
        EXPECT_TRUE(window->HasCapture());
        const auto& rgba = window->Capture();
        const int w = window->PixelWidth(), hgt = window->PixelHeight();
        const float scale = static_cast<float>(w) / window->Tree().CanvasSize().x;
        double sum = 0.0;
        int n = 0;
        for (float y = r.y + r.height * 0.3f; y < r.y + r.height * 0.7f; y += 2.0f) {
            for (float x = r.x + r.width * 0.3f; x < r.x + r.width * 0.7f; x += 2.0f) {
                const int px = static_cast<int>(x * scale), py = hgt - 1 - static_cast<int>(y * scale);
                if (px < 0 || py < 0 || px >= w || py >= hgt) continue;
                const uint8_t* p = &rgba[(static_cast<size_t>(py) * static_cast<size_t>(w) + px) * 4];
                sum += p[0] + p[1] + p[2];
                ++n;
            }
        }
        return n > 0 ? sum / n : 0.0;
    }
};

} // namespace

TEST(TouchControlsWindowTest, AThumbOnTheDrawnPadWalksAndTheAttackButtonShowsItsCooldown) {
    sim::SimOptions options;
    options.gameWaitingTime = 1;
    Played m(options);
    if (!m.Open()) GTEST_SKIP() << "no video here";
    game::CharHandler& character = *m.me->Rules()->MyChar();

    // Everything a thumb needs is on the screen.
    for (const char* name : {"MovePad", "MovePadStick", "AttackBtn", "AttackBtnIcon", "AttackBtnDisableImg",
                             "SkillBtn", "SkillBtnIcon", "Emoji_SmileBtn", "Emoji_DanceBtn"})
        EXPECT_NE(m.Drawn(name), nullptr) << name;
    EXPECT_EQ(m.Drawn("SightPad"), nullptr) << "the sight pad shows only under a thumb";
    // The human got its starting item when the roles were dealt: the skill button shows its icon.
    EXPECT_FALSE(m.Drawn("SkillBtnIcon")->text->text.empty());

    // A thumb lands on the drawn pad and pushes up: the character walks along its view.
    const engine::UiElement* pad = m.Drawn("MovePad");
    ASSERT_NE(pad, nullptr);
    const engine::Vec2 centre(pad->area.x + pad->area.width * 0.5f, pad->area.y + pad->area.height * 0.5f);
    const engine::Vec3 start = character.transform().Position();
    const engine::Vec3 forward = game::ForwardOf(character.Rig().yaw);
    m.Touch(SDL_FINGERDOWN, centre);
    for (int i = 1; i <= 5; ++i)
        m.Touch(SDL_FINGERMOTION, centre + engine::Vec2(0.0f, 40.0f * static_cast<float>(i)));
    // The pad sits where the thumb landed and its stick leans toward the thumb, held within the ring.
    const engine::UiElement* held = m.Drawn("MovePad");
    const engine::UiElement* stick = m.Drawn("MovePadStick");
    ASSERT_NE(stick, nullptr);
    EXPECT_NEAR(held->area.x + held->area.width * 0.5f, centre.x, 2.0f);
    const float lean =
        (stick->area.y + stick->area.height * 0.5f) - (held->area.y + held->area.height * 0.5f);
    EXPECT_NEAR(lean, 100.0f, 2.0f) << "200 units of thumb, 100 of stick";
    m.h.RunFor(1.0);
    m.Keep("match-touch.png");
    const engine::Vec3 walked = character.transform().Position() - start;
    EXPECT_GT(glm::dot(walked, forward), 1.0f) << "a second of thumb walks along the view";
    m.Touch(SDL_FINGERUP, centre + engine::Vec2(0.0f, 200.0f));
    m.h.RunFor(0.5);
    const engine::Vec3 stopped = character.transform().Position();
    m.h.RunFor(0.3);
    EXPECT_LT(glm::distance(character.transform().Position(), stopped), 0.05f)
        << "lifting the thumb stops it";

    // A tap on the attack button once it is ready: its cool-down starts and darkens the button.
    const game::AttackButton& attack = *m.controls->Controls()->attackBtn;
    ASSERT_TRUE(m.h.RunUntil([&] { return attack.IsPrepared(); }, attack.Cooltime() + 2.0));
    const engine::UiRect button = m.Drawn("AttackBtn")->area;
    const double ready = m.Brightness(button);
    const engine::Vec2 middle(button.x + button.width * 0.5f, button.y + button.height * 0.5f);
    m.Touch(SDL_FINGERDOWN, middle);
    m.Touch(SDL_FINGERUP, middle);
    ASSERT_FALSE(attack.IsPrepared()) << "the tap pressed the button";
    const double cooling = m.Brightness(button);
    EXPECT_LT(cooling, ready * 0.7) << "the overlay covers the button while it cools down";
    ASSERT_TRUE(m.h.RunUntil([&] { return attack.IsPrepared(); }, attack.Cooltime() + 2.0));
    EXPECT_NEAR(m.Brightness(button), ready, ready * 0.1) << "and uncovers it at the end";
}

TEST(TouchControlsWindowTest, TheMatchClocksLastMinuteBringsTheNightIntoTheWindow) {
    sim::SimOptions options;
    options.gameWaitingTime = 1;
    options.gameTime = 62;
    Played m(options);
    if (!m.Open()) GTEST_SKIP() << "no video here";
    const float dayLight = m.view->LastFrame().light.intensity;
    EXPECT_TRUE(m.view->LastFrame().cameras.back().drawSky) << "the match opens by day";
    ASSERT_TRUE(m.h.RunUntil([&] { return !m.view->LastFrame().cameras.back().drawSky; }, 8.0));
    EXPECT_LE(m.me->Rules()->NowGameTime(), 60);
    EXPECT_LT(m.view->LastFrame().light.intensity, dayLight);
    m.Keep("match-night-touch.png");
}
