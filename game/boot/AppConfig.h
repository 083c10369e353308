// Settings a World of the game starts with: where its files are, build switches, servers and time-outs.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace moorwake::netsvc {
class ClientTransport;
}

namespace moorwake::game {

struct AppConfig {
    std::filesystem::path assetDir; // holds Data/ and maps/
    std::filesystem::path dataDir;  // the user's data directory; empty: the platform default
    std::string verText = "1.0.0";  // the app's version text
    bool isTest = false;            // test build: application version gets "T", test ad units
    bool isAI = false;              // bot mode
    int systemMemoryMB = 4096;
    // The app's identifier in the app store: its page there is "market://details?id=" and this.
    std::string packageId = "com.moorwake.game";

    std::string versionHost = "127.0.0.1";
    uint16_t versionPort = 20000;
    std::chrono::milliseconds versionConnectTimeout{10000};
    std::chrono::milliseconds versionIoTimeout{10000};

    // The ads stand-in's start-up time, and how long the boot waits for it before going on without ads.
    std::chrono::milliseconds adInitDelay{50};
    std::chrono::milliseconds adInitBound{5000};
    std::string interstitialAdUnitId = "test-interstitial";
    std::string rewardedAdUnitId = "test-rewarded";
    std::string productionInterstitialAdUnitId = "moorwake-interstitial";
    std::string productionRewardedAdUnitId = "moorwake-rewarded";

    // Headless runs confirm the first-run language choice with this language (by its code name); empty: wait.
    std::string autoConfirmLanguage;

    // The room server. Empty host: the client's program starts one embedded on loopback and fills these in.
    std::string roomServerHost = "127.0.0.1";
    uint16_t roomServerPort = 5055;
    // Makes the client's link to the room server; empty: ENet to roomServerHost:roomServerPort. Tests
    // hand in the loopback transport.
    std::function<std::unique_ptr<netsvc::ClientTransport>()> netTransportFactory;
    // Keep the link alive from a thread while paused; off for manual clocks, whose time a thread cannot see.
    bool netBackgroundThread = true;
    // Match settings for short test runs; 0 keeps the scene's value.
    int gameTimeOverride = 0;
    int gameWaitingTimeOverride = 0;
    int minPlayerCntOverride = 0;
    int fillerWaitTimeOverride = 0; // seconds a listed room waits before it seats fillers
    // The account service (sign-in, cloud save, analytics). Port 0: none, and the cloud buttons stay greyed.
    std::string accountServerHost = "127.0.0.1";
    uint16_t accountServerPort = 0;
    // Seconds between two analytics batches.
    double analyticsSendInterval = 5.0;
    bool logPoses = false; // a match logs where it shows each character, once a second (headless)
    // Whether the device reports internet reachability.
    std::function<bool()> internetReachable = [] { return true; };
    // The current UTC time; tests replace it.
    std::function<std::chrono::system_clock::time_point()> utcNow = [] {
        return std::chrono::system_clock::now();
    };
};

} // namespace moorwake::game
