// Fixed analytics events: once at creation, or on a button's first press; never from a test build.
#include "../boot/BootFixture.h"

#include "engine/ui/Button.h"
#include "game/boot/GameManagerStatics.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/SendEventComp.h"

#include <gtest/gtest.h>

#include <fstream>

namespace moorwake::game {
namespace {

// Checks fixed analytics events by reading the event log back from disk, one entry per line; a
// file that was never written reads as an empty list. Booted starts a game in a fresh directory
// and brings it to the lobby, and each test then adds components to that World. The config's test
// flag decides whether anything reaches the log at all.
std::vector<std::string> EventLines(engine::World& world) {
    std::vector<std::string> lines;
    std::ifstream in(AnalyticsMgr::EventLogPath(world));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct Booted {
    explicit Booted(bool isTest)
        : dir(testkit::FreshDir("send-event")), g(dir, [&] {
              AppConfig c;
              c.autoConfirmLanguage = "eng";
              c.isTest = isTest;
              return c;
          }()) {
        // An ASSERT cannot stand in a constructor because it returns, so a failed boot is recorded
        // and the test goes on.
        EXPECT_TRUE(g.BootToLobby());
    }
    ~Booted() {
        // The World goes first, so that nothing in it still uses the directory when it is deleted.
        g.world.reset();
        std::filesystem::remove_all(dir);
    }
    // Must stay above g: members are built in this order, and g is built from dir.
    std::filesystem::path dir;
    testkit::GameWorld g;
};

TEST(SendEventComp, SendsOnceAtCreationOrOnTheFirstPress) {
    Booted b(false);
    engine::World& w = *b.g.world;
    const std::string ver = b.g.Statics().VerText();
    // The name is set in the callback because the event goes out while the component is being
    // added; no frame is stepped before the log is read.
    w.CreateObject("Banner").AddComponentWith<SendEventComp>(
        [](SendEventComp& c) { c.eventName = "banner"; });
    auto& obj = w.CreateObject("ShopBtn");
    auto& btn = obj.AddComponent<engine::Button>();
    auto& comp = obj.AddComponentWith<SendEventComp>([](SendEventComp& c) {
        c.eventName = "shop";
        c.eventType = SendEventType::Button;
    });
    // The button's event is missing here, since its type makes it wait for a press.
    EXPECT_EQ(EventLines(w), std::vector<std::string>{"event " + ver + "_banner"});
    EXPECT_FALSE(comp.isSend);
    btn.Press();
    btn.Press();
    EXPECT_TRUE(comp.isSend);
    EXPECT_EQ(EventLines(w),
              (std::vector<std::string>{"event " + ver + "_banner", "event " + ver + "_shop"}));
}

TEST(SendEventComp, ATestBuildSendsNothing) {
    Booted b(true);
    engine::World& w = *b.g.world;
    w.CreateObject("Banner").AddComponentWith<SendEventComp>(
        [](SendEventComp& c) { c.eventName = "banner"; });
    // Goes straight to the manager, which shows that a test build is silent there too and not just
    // in the component.
    AnalyticsMgr::GetInstance(w)->SendEventLogs("time_end", {{"start_player", 2}});
    EXPECT_TRUE(EventLines(w).empty());
}

TEST(AnalyticsMgr, ASecondManagerStaysWhileBuiltThenLeavesAtItsFirstFrame) {
    Booted b(false);
    engine::World& w = *b.g.world;
    AnalyticsMgr* first = AnalyticsMgr::GetInstance(w);
    ASSERT_NE(first, nullptr);
    auto& second = w.CreateObject("AnalyticsMgr2");
    second.AddComponent<AnalyticsMgr>();
    EXPECT_NE(second.GetComponent<AnalyticsMgr>(), nullptr) << "its builder still holds it";
    w.Step(1.0 / 60.0);
    EXPECT_EQ(w.Find("AnalyticsMgr2"), nullptr);
    EXPECT_EQ(AnalyticsMgr::GetInstance(w), first);
}

} // namespace
} // namespace moorwake::game
