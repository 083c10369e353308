// The real programs: one moorwake-server and four headless moorwake clients play a random match to its end
// over ENet. The match is shortened by flags (3-s waiting countdown, 15-s clock) so the test takes seconds.
#include "../game/boot/BootFixture.h"
#include "../netsvc/ServerProcess.h"
#include "SavedProfile.h"

#include "game/boot/GameManagerStatics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

namespace moorwake {
namespace {

struct ClientRun {
    pid_t pid = -1;
    std::filesystem::path dataDir;
    std::filesystem::path logFile;
};

ClientRun StartClient(const std::filesystem::path& root, int index, uint16_t serverPort, int minPlayers = 4,
                      const std::vector<std::string>& extra = {}, int leaveAfter = 1, int maxSeconds = 90,
                      int gameSeconds = 15) {
    ClientRun run;
    run.dataDir = root / ("client" + std::to_string(index));
    run.logFile = root / ("client" + std::to_string(index) + ".log");
    std::filesystem::create_directories(run.dataDir);
    const std::string program = MOORWAKE_BIN_DIR "/moorwake/moorwake";
    std::vector<std::string> args{program,
                                  "--headless",
                                  "--room-server",
                                  "127.0.0.1:" + std::to_string(serverPort),
                                  "--min-players",
                                  std::to_string(minPlayers),
                                  "--waiting-time",
                                  "3",
                                  "--game-time",
                                  std::to_string(gameSeconds),
                                  "--leave-after",
                                  std::to_string(leaveAfter),
                                  "--max-seconds",
                                  std::to_string(maxSeconds),
                                  "--confirm-language",
                                  "eng",
                                  "--data-dir",
                                  run.dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    if (std::find(extra.begin(), extra.end(), "--play") == extra.end())
        args.insert(args.end(), {"--play", "random"});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, run.logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&run.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) run.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

int WaitExit(pid_t pid, std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(50 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -2;
}

// Every "MATCH state ..." line of a client's log, in order.
std::vector<std::string> StateLines(const std::filesystem::path& log) {
    std::vector<std::string> out;
    std::ifstream in(log);
    std::string text;
    while (std::getline(in, text)) {
        const auto at = text.find("MATCH state ");
        if (at != std::string::npos) out.push_back(text.substr(at + 12));
    }
    return out;
}

// The "MATCH <key> <rest>" lines of a client's log, by key (the last one of each key wins).
std::map<std::string, std::string> MatchLines(const std::filesystem::path& log) {
    std::map<std::string, std::string> out;
    std::ifstream in(log);
    const std::string marker = "MATCH ";
    std::string text;
    while (std::getline(in, text)) {
        const auto at = text.find(marker);
        if (at == std::string::npos) continue;
        const std::string rest = text.substr(at + marker.size());
        const auto space = rest.find(' ');
        out[rest.substr(0, space)] = space == std::string::npos ? "" : rest.substr(space + 1);
    }
    return out;
}

// Every "MATCH <key> ..." line's rest, in order.
std::vector<std::string> AllLines(const std::filesystem::path& log, const std::string& key) {
    std::vector<std::string> out;
    std::ifstream in(log);
    const std::string marker = "MATCH " + key + " ";
    std::string text;
    while (std::getline(in, text)) {
        const auto at = text.find(marker);
        if (at != std::string::npos) out.push_back(text.substr(at + marker.size()));
    }
    return out;
}

// Waits until the client's log holds a line with that text; false when it exits or the bound passes first.
bool WaitForLine(const ClientRun& run, const std::string& text, std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(run.logFile);
        std::stringstream all;
        all << in.rdbuf();
        if (all.str().find(text) != std::string::npos) return true;
        usleep(50 * 1000);
    }
    return false;
}

TEST(HeadlessMatch, FourRealClientsPlayARandomMatchToItsEndOverEnet) {
    const auto root = testkit::FreshDir("headless-match");
    const integration::SavedProfile fresh = integration::ReadSavedProfile(root / "fresh");
    netsvc::test::ServerProcess server;
    ASSERT_TRUE(server.Start({"--port", "0", "--bind", "127.0.0.1"}));
    std::vector<ClientRun> clients;
    // One after the other, as players arrive: each finds the room the first one listed (players that all
    // search at the same instant each find none and list rooms of their own).
    for (int i = 0; i < 4; ++i) {
        clients.push_back(StartClient(root, i, server.port));
        ASSERT_GT(clients.back().pid, 0);
        ASSERT_TRUE(WaitForLine(clients.back(), "MATCH room", std::chrono::seconds(30)))
            << clients.back().logFile;
    }
    for (auto& c : clients)
        EXPECT_EQ(WaitExit(c.pid, std::chrono::seconds(120)), 0) << c.logFile;
    EXPECT_EQ(server.Stop(), 0);

    std::string dino;
    std::string end;
    std::string room;
    int dinoWins = 0;
    for (auto& c : clients) {
        auto lines = MatchLines(c.logFile);
        ASSERT_TRUE(lines.count("dino") && lines.count("end") && lines.count("reward") && lines.count("done"))
            << "incomplete log " << c.logFile;
        if (dino.empty()) {
            dino = lines["dino"];
            end = lines["end"];
            room = lines["room"].substr(0, 4);
        }
        EXPECT_EQ(lines["dino"], dino) << c.logFile;
        EXPECT_EQ(lines["end"], end) << c.logFile;
        EXPECT_EQ(lines["room"].substr(0, 4), room) << c.logFile;
        // "win W exp E corn C": the profile in the client's data directory holds that reward now.
        std::istringstream reward(lines["reward"]);
        std::string w, e, k;
        int win = 0;
        int32_t exp = 0;
        int32_t corn = 0;
        reward >> w >> win >> e >> exp >> k >> corn;
        EXPECT_GT(exp, 0) << c.logFile;
        const std::string actor = lines["room"].substr(lines["room"].rfind(' ') + 1);
        if (actor == dino) dinoWins += win;
        const integration::SavedProfile after = integration::ReadSavedProfile(c.dataDir);
        EXPECT_EQ(after.exp, fresh.exp + exp) << c.logFile;
        EXPECT_EQ(after.corn, fresh.corn + corn) << c.logFile;
    }
    // Nobody died in 15 s: the clock ended it and the T-Rex lost.
    EXPECT_EQ(end, "time_end");
    EXPECT_EQ(dinoWins, 0);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

TEST(HeadlessMatch, AChatLineSaidInAPrivateRoomReachesTheOtherClientUnchanged) {
    const auto root = testkit::FreshDir("headless-chat");
    netsvc::test::ServerProcess server;
    ASSERT_TRUE(server.Start({"--port", "0", "--bind", "127.0.0.1"}));
    ClientRun master = StartClient(root, 0, server.port, 4, {"--play", "create"});
    ASSERT_GT(master.pid, 0);
    ASSERT_TRUE(WaitForLine(master, "MATCH room", std::chrono::seconds(30))) << master.logFile;
    const std::string code = MatchLines(master.logFile)["room"].substr(0, 4);
    const std::string said = "한국어 채팅, 공백과 쉼표 그대로!";
    ClientRun guest =
        StartClient(root, 1, server.port, 4, {"--play", "join", "--room-code", code, "--say", said});
    ASSERT_GT(guest.pid, 0);
    ASSERT_TRUE(WaitForLine(guest, "MATCH said", std::chrono::seconds(30))) << guest.logFile;
    const std::string rest = MatchLines(guest.logFile)["room"];
    const std::string actor = rest.substr(rest.rfind(' ') + 1);
    EXPECT_TRUE(WaitForLine(master, "MATCH chat " + actor + " " + said + "\n", std::chrono::seconds(30)))
        << master.logFile;
    EXPECT_TRUE(WaitForLine(guest, "MATCH chat " + actor + " " + said + "\n", std::chrono::seconds(5)))
        << "the sender's own line comes back through the room " << guest.logFile;
    kill(master.pid, SIGKILL);
    kill(guest.pid, SIGKILL);
    WaitExit(master.pid, std::chrono::seconds(10));
    WaitExit(guest.pid, std::chrono::seconds(10));
    EXPECT_EQ(server.Stop(), 0);
    std::error_code ec;
    if (!HasFailure()) std::filesystem::remove_all(root, ec); // the logs are the evidence
}

TEST(HeadlessMatch, FiveClientsArrivingWithinASecondAllPlayTheMatchTheyFill) {
    // The room needs all six: the last arrivals come in a burst just as the master sees the room fill, which
    // once left some of them watching a match that counted and paid them as players.
    const auto root = testkit::FreshDir("headless-burst");
    netsvc::test::ServerProcess server;
    ASSERT_TRUE(server.Start({"--port", "0", "--bind", "127.0.0.1"}));
    std::vector<ClientRun> clients;
    clients.push_back(StartClient(root, 0, server.port, 6));
    ASSERT_GT(clients.back().pid, 0);
    ASSERT_TRUE(WaitForLine(clients.back(), "MATCH room", std::chrono::seconds(30)))
        << clients.back().logFile;
    for (int i = 1; i < 6; ++i) {
        clients.push_back(StartClient(root, i, server.port, 6));
        ASSERT_GT(clients.back().pid, 0);
    }
    for (auto& c : clients)
        EXPECT_EQ(WaitExit(c.pid, std::chrono::seconds(120)), 0) << c.logFile;
    EXPECT_EQ(server.Stop(), 0);

    std::string dino, end;
    for (auto& c : clients) {
        auto lines = MatchLines(c.logFile);
        ASSERT_TRUE(lines.count("dino") && lines.count("end")) << "left out of the match: " << c.logFile;
        const auto states = StateLines(c.logFile);
        for (const char* phase : {"WaitingTimer", "DinoTimer", "InGame", "GameEnd"}) {
            EXPECT_NE(std::find(states.begin(), states.end(), phase), states.end())
                << c.logFile << " never entered " << phase;
        }
        if (dino.empty()) {
            dino = lines["dino"];
            end = lines["end"];
        }
        EXPECT_EQ(lines["dino"], dino) << c.logFile;
        EXPECT_EQ(lines["end"], end) << c.logFile;
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

TEST(HeadlessMatch, SixClientsPressingRandomTogetherLandInOneRoomAndAgainAfterTheirMatch) {
    // Six clients press at one agreed instant on an empty server; after their match they are back in the
    // lobby within a frame of each other and press again at once. Both times the server decides each press
    // in its order, so the six fill one room rather than listing rooms of their own.
    const auto root = testkit::FreshDir("headless-together");
    netsvc::test::ServerProcess server;
    ASSERT_TRUE(server.Start({"--port", "0", "--bind", "127.0.0.1"}));
    const auto pressAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch() + std::chrono::seconds(20))
                             .count();
    std::vector<ClientRun> clients;
    for (int i = 0; i < 6; ++i) {
        clients.push_back(StartClient(root, i, server.port, 6,
                                      {"--press-at", std::to_string(pressAt), "--headless-fps", "100"}, 2,
                                      170));
        ASSERT_GT(clients.back().pid, 0);
    }
    for (auto& c : clients)
        EXPECT_EQ(WaitExit(c.pid, std::chrono::seconds(200)), 0) << c.logFile;
    EXPECT_EQ(server.Stop(), 0);

    std::vector<std::vector<std::string>> rooms;
    for (auto& c : clients) {
        std::vector<std::string> names;
        for (const std::string& line : AllLines(c.logFile, "room"))
            names.push_back(line.substr(0, 4));
        ASSERT_EQ(names.size(), 2u) << c.logFile;
        EXPECT_EQ(AllLines(c.logFile, "done").size(), 2u) << c.logFile;
        rooms.push_back(names);
    }
    for (size_t i = 1; i < rooms.size(); ++i) {
        EXPECT_EQ(rooms[i][0], rooms[0][0]) << "first press, " << clients[i].logFile;
        EXPECT_EQ(rooms[i][1], rooms[0][1]) << "press after the match, " << clients[i].logFile;
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

TEST(HeadlessMatch, AHumanKilledMidMatchLeavesItAtOnceAndTheTRexIsPaidForWhomItAteOnEveryPeer) {
    // Four autopilots; once the T-Rex is out of its cage, one human's process is killed outright. The
    // others see it leave the match and the world: no one logs its death or its position after that, and
    // the T-Rex is paid for the humans whose deaths every peer logged, not for the one that vanished.
    const auto root = testkit::FreshDir("headless-killed");
    netsvc::test::ServerProcess server;
    ASSERT_TRUE(server.Start({"--port", "0", "--bind", "127.0.0.1"}));
    std::vector<ClientRun> clients;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(StartClient(root, i, server.port, 4, {"--autopilot"}, 1, 150, 60));
        ASSERT_GT(clients.back().pid, 0);
        ASSERT_TRUE(WaitForLine(clients.back(), "MATCH room", std::chrono::seconds(40)))
            << clients.back().logFile;
    }
    for (auto& c : clients)
        ASSERT_TRUE(WaitForLine(c, "MATCH dino", std::chrono::seconds(60))) << c.logFile;
    const std::string dino = MatchLines(clients[0].logFile)["dino"];
    size_t victim = 0;
    while (MatchLines(clients[victim].logFile)["room"].substr(
               MatchLines(clients[victim].logFile)["room"].rfind(' ') + 1) == dino)
        ++victim;
    const std::string roomLine = MatchLines(clients[victim].logFile)["room"];
    const std::string victimActor = roomLine.substr(roomLine.rfind(' ') + 1);
    // Out of the cage, with the hunt on.
    usleep(12 * 1000 * 1000);
    if (MatchLines(clients[victim].logFile).count("end") == 0) {
        kill(clients[victim].pid, SIGKILL);
        waitpid(clients[victim].pid, nullptr, 0);
        clients[victim].pid = -1;
    }
    for (size_t i = 0; i < clients.size(); ++i) {
        if (i == victim) continue;
        EXPECT_EQ(WaitExit(clients[i].pid, std::chrono::seconds(150)), 0) << clients[i].logFile;
    }
    EXPECT_EQ(server.Stop(), 0);

    std::vector<std::string> deathsRef;
    bool first = true;
    for (size_t i = 0; i < clients.size(); ++i) {
        if (i == victim) continue;
        const auto deaths = AllLines(clients[i].logFile, "death");
        for (const std::string& d : deaths)
            EXPECT_NE(d.substr(0, d.find(' ')), victimActor)
                << "the vanished human died on " << clients[i].logFile;
        if (first) deathsRef = deaths;
        first = false;
        EXPECT_EQ(deaths, deathsRef) << clients[i].logFile;
        // Its character is gone within moments of its link: its last positions are the first few seconds'.
        const auto poses = AllLines(clients[i].logFile, "pose");
        int victimPoses = 0;
        for (const std::string& p : poses) {
            std::istringstream in(p);
            std::string at, actor;
            in >> at >> actor;
            if (actor == victimActor) ++victimPoses;
        }
        EXPECT_LT(victimPoses, 40) << "its character stayed in the world on " << clients[i].logFile;
        auto lines = MatchLines(clients[i].logFile);
        ASSERT_TRUE(lines.count("reward")) << clients[i].logFile;
        const std::string actor = lines["room"].substr(lines["room"].rfind(' ') + 1);
        if (actor != dino) continue;
        int eaten = 0;
        for (const std::string& d : deaths)
            if (d.find("Be_Hunted") != std::string::npos && d.substr(0, d.find(' ')) != dino) ++eaten;
        std::istringstream reward(lines["reward"]);
        std::string w, e, k;
        int win = 0;
        int32_t exp = 0;
        int32_t corn = 0;
        reward >> w >> win >> e >> exp >> k >> corn;
        EXPECT_EQ(corn, 150 * eaten) << clients[i].logFile;
        EXPECT_EQ(lines["starters"], "4") << clients[i].logFile;
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

TEST(HeadlessMatch, OnePersonAloneGetsFillersAndPlaysTheMatchToARealEnd) {
    const auto root = testkit::FreshDir("headless-fillers");
    const integration::SavedProfile fresh = integration::ReadSavedProfile(root / "fresh");
    netsvc::test::ServerProcess server;
    ASSERT_TRUE(server.Start({"--port", "0", "--bind", "127.0.0.1"}));
    // Four seats, one person: after a 2-s wait three fillers join and the match is played.
    ClientRun me = StartClient(root, 0, server.port, 4, {"--filler-wait", "2"});
    ASSERT_GT(me.pid, 0);
    EXPECT_EQ(WaitExit(me.pid, std::chrono::seconds(120)), 0) << me.logFile;
    EXPECT_EQ(server.Stop(), 0);

    auto lines = MatchLines(me.logFile);
    ASSERT_TRUE(lines.count("fillers") && lines.count("dino") && lines.count("end") && lines.count("reward"))
        << "incomplete log " << me.logFile;
    EXPECT_EQ(lines["fillers"], "3");
    const std::string& end = lines["end"];
    EXPECT_TRUE(end == "time_end" || end == "dino_win" || end == "human_win") << end;
    std::istringstream reward(lines["reward"]);
    std::string w, e, k;
    int win = 0;
    int32_t exp = 0;
    int32_t corn = 0;
    reward >> w >> win >> e >> exp >> k >> corn;
    EXPECT_GT(exp, 0);
    const integration::SavedProfile after = integration::ReadSavedProfile(me.dataDir);
    EXPECT_EQ(after.exp, fresh.exp + exp);
    EXPECT_EQ(after.corn, fresh.corn + corn);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

} // namespace
} // namespace moorwake
