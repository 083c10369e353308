// Flag parsing for the client.
#include "ClientOptions.h"

#include "cli/CommandLine.h"
#include "cli/CommonFlags.h"
#include "game/boot/Enums.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <string>

namespace moorwake::apps {
bool ParseClientOptions(int argc, char** argv, ClientOptions& out, int& exitCode) {
    CLI::App app{"Moorwake, the game client"};
    auto& cfg = out.config;
    cfg.assetDir = MOORWAKE_DEFAULT_ASSET_DIR;
    cfg.verText = MOORWAKE_VERSION_TEXT;
    std::string assetDir = cfg.assetDir.string();
    std::string dataDir;
    std::string versionServer;
    int connectMs = static_cast<int>(cfg.versionConnectTimeout.count());
    int ioMs = static_cast<int>(cfg.versionIoTimeout.count());
    int adBoundMs = static_cast<int>(cfg.adInitBound.count());
    app.add_flag("--headless", out.headless, "run without a window, logging what the screens would show");
    app.add_option("--data-dir", dataDir, "user data directory (default: the XDG data home)");
    app.add_option("--asset-dir", assetDir, "folder holding Data/ and maps/");
    app.add_option("--version-server", versionServer,
                   "version server as HOST or HOST:PORT (default: embedded)");
    app.add_option("--version-connect-timeout-ms", connectMs, "bound of the version check's connect")
        ->check(CLI::Range(1, 600000));
    app.add_option("--version-timeout-ms", ioMs, "bound of the version check's write and read")
        ->check(CLI::Range(1, 600000));
    app.add_option("--ad-init-bound-ms", adBoundMs, "how long the boot waits for the ads SDK")
        ->check(CLI::Range(0, 600000));
    app.add_option("--confirm-language", cfg.autoConfirmLanguage,
                   "confirm the first-run language choice with this language code (eng, kor, ...)");
    app.add_option("--app-version", cfg.verText, "override the client's version text");
    app.add_flag("--test-build", cfg.isTest, "test build switches");
    app.add_flag("--bot-mode", cfg.isAI, "bot mode");
    app.add_option("--memory-mb", cfg.systemMemoryMB, "device memory reported to the game");
    app.add_flag("--exit-in-lobby", out.exitInLobby, "quit once the lobby has loaded");
    app.add_option("--max-seconds", out.maxSeconds, "quit after this many seconds (0: never)");
    app.add_option("--headless-fps", out.headlessFps, "frame rate of headless runs")
        ->check(CLI::Range(1, 1000));
    std::string roomServer;
    app.add_option("--room-server", roomServer, "room server as HOST:PORT (default: embedded on loopback)");
    app.add_option("--embedded-bind", out.embeddedBind,
                   "address the embedded room server listens on (0.0.0.0: reachable from the network)");
    app.add_option("--embedded-port", out.embeddedPort,
                   "UDP port of the embedded room server (0: a free one)");
    app.add_option("--play", out.play.action,
                   "headless: press this lobby button (random, create, join, practice)")
        ->check(CLI::IsMember({"random", "create", "join", "practice"}));
    app.add_option("--room-code", out.play.roomCode, "headless: the private room's code for --play join");
    app.add_option("--start-when", out.play.startWhenPlayers,
                   "headless: press start once this many players are in")
        ->check(CLI::Range(0, 6));
    app.add_option("--say", out.play.say, "headless: send this chat line once the room is joined");
    app.add_flag("--autopilot", out.play.autopilot,
                 "headless: play the character (humans eat, flee and throw; the T-Rex hunts)");
    app.add_option("--press-at", out.play.pressAtUnixMs,
                   "headless: make the first lobby press at this wall-clock time, in Unix milliseconds");
    app.add_option("--leave-after", out.play.leaveAfterMatches,
                   "headless: quit after this many matches (0: never)")
        ->check(CLI::Range(0, 100000));
    app.add_option("--game-time", cfg.gameTimeOverride,
                   "match clock in seconds for short runs, the same on every client (0: the scene's)")
        ->check(CLI::Range(0, 3600));
    app.add_option(
           "--waiting-time", cfg.gameWaitingTimeOverride,
           "waiting countdown in seconds (0: the scene's); the match starts one second after it shows 0, as "
           "the match clock ends one second after 0:00")
        ->check(CLI::Range(0, 3600));
    app.add_option("--min-players", cfg.minPlayerCntOverride, "players a listed match needs (0: the scene's)")
        ->check(CLI::Range(0, 6));
    app.add_option("--filler-wait", cfg.fillerWaitTimeOverride,
                   "seconds a listed room waits short of players before fillers join (0: the scene's 20)")
        ->check(CLI::Range(0, 3600));
    std::string accountServer;
    std::string passwordFile;
    app.add_option("--account-server", accountServer,
                   "account service as HOST:PORT (default: embedded on loopback)");
    app.add_option("--account-name", out.play.accountName,
                   "headless: the account to sign in with when asked");
    app.add_option("--account-password-file", passwordFile,
                   "headless: a file whose first line is the account's password");
    app.add_option("--cloud", out.play.cloud, "headless: press the options' cloud save or load button")
        ->check(CLI::IsMember({"save", "load"}));
#ifdef MOORWAKE_HAS_SCREENSHOT
    out.artDirectory = MOORWAKE_ART_DIR;
    out.shaderDirectory = MOORWAKE_SHADER_DIR;
    app.add_option("--art-dir", out.artDirectory,
                   "folder of the window's models (a headless client loads none)");
    app.add_option("--shader-dir", out.shaderDirectory, "folder of the window's shader files");
    // Never parsed here (main hands a command line with it to the screenshot mode); listed so --help shows
    // it.
    std::string screenshotFile;
    app.add_option("--screenshot", screenshotFile,
                   "write one scripted frame to this PNG and quit (--screenshot FILE --help: its flags)");
#endif
    const CommonFlags common(app, PROGRAM);
    if (const auto stop = ParseCommandLine(app, PROGRAM, argc, argv)) {
        exitCode = *stop;
        return false;
    }
    // An unknown language would leave a headless first run waiting at the chooser for good.
    if (!cfg.autoConfirmLanguage.empty() && !game::LanguageCodeFromName(cfg.autoConfirmLanguage)) {
        std::string known;
        for (int32_t i = 0; i <= static_cast<int32_t>(game::LanguageCode::de); ++i)
            known += (i == 0 ? "" : ", ") + std::string(game::ToName(static_cast<game::LanguageCode>(i)));
        exitCode = UsageError(PROGRAM, "--confirm-language: unknown language '" + cfg.autoConfirmLanguage +
                                           "' (one of " + known + ")");
        return false;
    }
    out.logLevel = common.LogLevel(PROGRAM);
    cfg.assetDir = assetDir;
    cfg.dataDir = dataDir;
    cfg.logPoses = out.headless;
    cfg.versionConnectTimeout = std::chrono::milliseconds(connectMs);
    cfg.versionIoTimeout = std::chrono::milliseconds(ioMs);
    cfg.adInitBound = std::chrono::milliseconds(adBoundMs);
    if (!roomServer.empty() && (app.count("--embedded-bind") > 0 || app.count("--embedded-port") > 0)) {
        exitCode = UsageError(PROGRAM, "--embedded-bind and --embedded-port set up the embedded room server, "
                                       "which --room-server replaces");
        return false;
    }
    if (!roomServer.empty()) {
        const auto [endpoint, error] = ParseEndpoint(roomServer, std::nullopt);
        if (!endpoint) {
            exitCode = UsageError(PROGRAM, "--room-server: " + error);
            return false;
        }
        out.roomServerGiven = true;
        cfg.roomServerHost = endpoint->host;
        cfg.roomServerPort = endpoint->port;
    }
    if (!out.play.cloud.empty() && (out.play.accountName.empty() || passwordFile.empty())) {
        exitCode = UsageError(PROGRAM, "--cloud needs --account-name and --account-password-file");
        return false;
    }
    if (!passwordFile.empty()) {
        // Read from a file, never from the command line, where other users could see it.
        std::ifstream in(passwordFile);
        if (!in || !std::getline(in, out.play.accountPassword)) {
            exitCode = UsageError(PROGRAM, "--account-password-file: cannot read '" + passwordFile + "'");
            return false;
        }
        if (!out.play.accountPassword.empty() && out.play.accountPassword.back() == '\r')
            out.play.accountPassword.pop_back();
    }
    if (!accountServer.empty()) {
        const auto [endpoint, error] = ParseEndpoint(accountServer, std::nullopt);
        if (!endpoint) {
            exitCode = UsageError(PROGRAM, "--account-server: " + error);
            return false;
        }
        out.accountServerGiven = true;
        cfg.accountServerHost = endpoint->host;
        cfg.accountServerPort = endpoint->port;
    }
    if (!versionServer.empty()) {
        const auto [endpoint, error] = ParseEndpoint(versionServer, cfg.versionPort);
        if (!endpoint) {
            exitCode = UsageError(PROGRAM, "--version-server: " + error);
            return false;
        }
        out.versionServerGiven = true;
        cfg.versionHost = endpoint->host;
        cfg.versionPort = endpoint->port;
    }
    return true;
}

} // namespace moorwake::apps
