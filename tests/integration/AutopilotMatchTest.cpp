// The real programs play a whole match on autopilot: one moorwake-server and six headless moorwake
// clients, each with its own data directory, fill a listed room over ENet and play it until its end (a
// full 190-s clock after a 3-s waiting countdown, so the test takes about four minutes). Every client logs
// the same T-Rex, deaths and end, is paid what that outcome pays its role, and has the pay in its saved
// profile. Every emote a client logs, every other logs too.
#include "../game/boot/BootFixture.h"
#include "../netsvc/ServerProcess.h"
#include "ProgramRun.h"
#include "SavedProfile.h"

#include "game/boot/GameManagerStatics.h"
#include "game/match/MatchRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

namespace moorwake {
namespace {

using integration::ProgramRun;

constexpr int CLIENTS = 6;
constexpr int GAME_SECONDS = 190; // the full clock of a listed room

struct Client {
    std::filesystem::path dataDir;
    std::unique_ptr<ProgramRun> run;
    std::string Log() const { return run->Out() + run->Err(); }
};

std::unique_ptr<ProgramRun> StartClient(const std::filesystem::path& dataDir,
                                        const std::filesystem::path& logs, int index, uint16_t serverPort) {
    std::filesystem::create_directories(dataDir);
    return std::make_unique<ProgramRun>("moorwake",
                                        std::vector<std::string>{"--headless",
                                                                 "--autopilot",
                                                                 "--play",
                                                                 "random",
                                                                 "--room-server",
                                                                 "127.0.0.1:" + std::to_string(serverPort),
                                                                 "--min-players",
                                                                 std::to_string(CLIENTS),
                                                                 "--waiting-time",
                                                                 "3",
                                                                 "--game-time",
                                                                 std::to_string(GAME_SECONDS),
                                                                 "--leave-after",
                                                                 "1",
                                                                 "--max-seconds",
                                                                 "360",
                                                                 "--headless-fps",
                                                                 "30",
                                                                 "--confirm-language",
                                                                 "eng",
                                                                 "--data-dir",
                                                                 dataDir.string()},
                                        logs, "client" + std::to_string(index));
}

bool WaitForText(const Client& c, const std::string& text, std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        if (c.Log().find(text) != std::string::npos) return true;
        usleep(50 * 1000);
    }
    return false;
}

// A client's "MATCH <key> <rest>" lines: the last of each key, every death in order, and every emote seen.
struct MatchLog {
    std::map<std::string, std::string> last;
    std::vector<std::string> deaths; // "actor DeathType"
    std::vector<std::string> emotes; // "actor EmoteType"
};
MatchLog ReadMatchLog(const std::string& log) {
    MatchLog out;
    std::istringstream in(log);
    const std::string marker = "MATCH ";
    std::string line;
    while (std::getline(in, line)) {
        const auto at = line.find(marker);
        if (at == std::string::npos) continue;
        const std::string rest = line.substr(at + marker.size());
        const auto space = rest.find(' ');
        const std::string key = rest.substr(0, space);
        const std::string value = space == std::string::npos ? "" : rest.substr(space + 1);
        out.last[key] = value;
        if (key == "death") out.deaths.push_back(value);
        if (key == "emote") out.emotes.push_back(value);
    }
    return out;
}

struct Reward {
    int win = 0;
    int32_t exp = 0;
    int32_t corn = 0;
};
Reward ParseReward(const std::string& text) {
    std::istringstream in(text); // "win W exp E corn C"
    std::string w, e, k;
    Reward r;
    in >> w >> r.win >> e >> r.exp >> k >> r.corn;
    return r;
}

TEST(AutopilotMatch, SixRealAutopilotClientsPlayAMatchToItsEndAndAgreeOnItsOutcomeAndPay) {
    integration::ScratchDir root("autopilot-match");
    const integration::SavedProfile fresh = integration::ReadSavedProfile(root.path / "fresh");
    netsvc::test::ServerProcess server;
    ASSERT_TRUE(server.Start({"--port", "0", "--bind", "127.0.0.1"}));
    std::vector<Client> clients;
    // One after the other, as players arrive, so each finds the room the first one listed.
    for (int i = 0; i < CLIENTS; ++i) {
        Client c;
        c.dataDir = root.path / ("client" + std::to_string(i));
        c.run = StartClient(c.dataDir, root.path, i, server.port);
        ASSERT_TRUE(c.run->Started());
        clients.push_back(std::move(c));
        ASSERT_TRUE(WaitForText(clients.back(), "MATCH room", std::chrono::seconds(60))) << "client " << i;
    }
    for (int i = 0; i < CLIENTS; ++i)
        EXPECT_EQ(clients[i].run->Wait(std::chrono::seconds(330)), 0) << "client " << i;
    EXPECT_EQ(server.Stop(), 0);

    std::vector<MatchLog> logs;
    for (const Client& c : clients)
        logs.push_back(ReadMatchLog(c.Log()));
    for (int i = 0; i < CLIENTS; ++i) {
        for (const char* key : {"room", "dino", "end", "reward", "done"})
            ASSERT_TRUE(logs[i].last.count(key)) << "client " << i << " logged no " << key;
    }
    const MatchLog& ref = logs[0];
    const std::string room = ref.last.at("room").substr(0, 4);
    const std::string end = ref.last.at("end");
    const int32_t dino = std::stoi(ref.last.at("dino"));
    // The deaths as a set: two deaths near one instant may reach the peers' logs in either order only if
    // they came from two senders, and the end follows both everywhere.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (int i = 0; i < CLIENTS; ++i) {
        EXPECT_EQ(logs[i].last.at("room").substr(0, 4), room) << "client " << i;
        EXPECT_EQ(logs[i].last.at("dino"), ref.last.at("dino")) << "client " << i;
        EXPECT_EQ(logs[i].last.at("end"), end) << "client " << i;
        EXPECT_EQ(sorted(logs[i].deaths), sorted(ref.deaths)) << "client " << i;
        // Every emote one client saw, every other saw too: the humans greet as the hunt starts and are sad
        // after each meal.
        EXPECT_EQ(sorted(logs[i].emotes), sorted(ref.emotes)) << "client " << i;
    }
    EXPECT_GE(ref.emotes.size(), static_cast<size_t>(CLIENTS - 1)) << "each human greets once";
    EXPECT_TRUE(end == "time_end" || end == "dino_win" || end == "human_win") << "ended by " << end;

    // The agreed outcome: who died, and the humans the T-Rex ate (a starved human is dead but not eaten).
    std::map<int32_t, std::string> deaths;
    int eaten = 0;
    for (const std::string& d : ref.deaths) {
        std::istringstream in(d);
        int32_t actor = 0;
        std::string type;
        in >> actor >> type;
        deaths[actor] = type;
        if (actor != dino && type == "Be_Hunted") ++eaten;
    }
    const size_t deadHumans = deaths.size() - deaths.count(dino);
    std::cout << "[ outcome  ] end " << end << ", humans eaten " << eaten << ", deaths " << ref.deaths.size()
              << "\n";
    const auto reason = game::GameEndReasonFromName(end);
    ASSERT_TRUE(reason.has_value()) << end;
    for (int i = 0; i < CLIENTS; ++i) {
        const std::string& roomLine = logs[i].last.at("room");
        const int32_t actor = std::stoi(roomLine.substr(roomLine.rfind(' ') + 1));
        const bool isDino = actor == dino;
        game::RewardInput in;
        in.isWin = game::EndIsWin(*reason, true, !isDino);
        in.isDino = isDino;
        in.isDead = !isDino && deaths.count(actor) > 0;
        in.startedPlayerCnt = CLIENTS;
        in.dinoKillCnt = eaten;
        in.deadPlayerCnt = deadHumans;
        in.aliveHumanCnt = CLIENTS - 1 - deadHumans;
        const game::RewardOutput expect = game::ComputeReward(in);
        const Reward got = ParseReward(logs[i].last.at("reward"));
        EXPECT_EQ(got.win, in.isWin ? 1 : 0) << "client " << i;
        EXPECT_EQ(got.exp, expect.exp) << "client " << i;
        EXPECT_EQ(got.corn, expect.corn) << "client " << i;
        // Paid into the profile saved in its own data directory.
        const integration::SavedProfile after = integration::ReadSavedProfile(clients[i].dataDir);
        EXPECT_EQ(after.exp, fresh.exp + got.exp) << "client " << i;
        EXPECT_EQ(after.corn, fresh.corn + got.corn) << "client " << i;
    }
}

} // namespace
} // namespace moorwake
