// The balancing page after real headless matches, opened in headless Chromium: it shows the end reasons the
// matches logged.
#include "AccountProcesses.h"

#include <gtest/gtest.h>

#include <set>

namespace moorwake::integration {
namespace {

std::string Chromium() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (std::filesystem::exists(path)) return path;
    return "";
}

TEST(BalancingPage, ShowsTheEndReasonsOfHeadlessMatchesInABrowser) {
    const std::string browser = Chromium();
    ASSERT_FALSE(browser.empty()) << "chromium is not installed (scripts/install-deps installs it)";
    ScratchDir dir("balancing-page");
    AccountServerRun server(dir.path, "", "accounts");
    ASSERT_TRUE(server.Up()) << server.Run().Err();

    // Two players' practice matches, one after the other, each reported by its client at its end.
    std::multiset<std::string> reasons;
    std::string log;
    for (const char* player : {"first", "second"}) {
        ProgramRun client("moorwake",
                          {"--headless", "--confirm-language", "eng", "--data-dir",
                           (dir.path / player).string(), "--account-server", server.Endpoint(), "--play",
                           "practice", "--leave-after", "1", "--game-time", "8", "--waiting-time", "2",
                           "--max-seconds", "150"},
                          dir.path, player);
        ASSERT_EQ(client.Wait(std::chrono::seconds(240)), 0) << client.Err();
        log += client.Out();
    }
    for (size_t at = log.find("MATCH end "); at != std::string::npos; at = log.find("MATCH end ", at + 1)) {
        const size_t from = at + 10;
        reasons.insert(log.substr(from, log.find_first_of(" \n", from) - from));
    }
    ASSERT_EQ(reasons.size(), 2u) << log;

    // The page as the browser builds it, after any script would have run (there is none).
    const auto domFile = dir.path / "page.html";
    const std::string command = browser + " --headless=new --no-sandbox --disable-gpu --no-first-run " +
                                "--user-data-dir=" + (dir.path / "chromium").string() +
                                " --dump-dom http://" + server.Endpoint() + "/balance > " + domFile.string() +
                                " 2> " + (dir.path / "chromium.err").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(dir.path / "chromium.err");
    const std::string dom = ReadAll(domFile);
    EXPECT_NE(dom.find("id=\"total\">2 matches reported"), std::string::npos) << dom;
    for (const std::string& reason : std::set<std::string>(reasons.begin(), reasons.end())) {
        // The reason's bar is drawn and labelled with its count.
        const size_t label = dom.find(">" + reason + "</text><rect ");
        ASSERT_NE(label, std::string::npos) << reason << "\n" << dom;
        const size_t width = dom.find("width=\"", label) + 7;
        const size_t count = dom.find('>', dom.find("<text ", width)) + 1;
        EXPECT_GT(std::stoi(dom.substr(width)), 0) << reason;
        EXPECT_EQ(std::stoi(dom.substr(count)), static_cast<int>(reasons.count(reason))) << reason;
    }
    EXPECT_EQ(dom.find("<script"), std::string::npos);
}

} // namespace
} // namespace moorwake::integration
