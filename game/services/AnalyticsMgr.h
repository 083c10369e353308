// Analytics events. Each event is written to the data directory's "events.log" (one readable line, named and
// with integer parameters) and to the outbox, from which batches go to the account service every few
// seconds and once more at quit; what is not delivered stays for the next run. A test build sends nothing.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace moorwake::game {

class AnalyticsMgr : public engine::Component {
  public:
    static constexpr const char* EVENT_DINO_WIN = "dino_win";
    static constexpr const char* EVENT_HUMAN_WIN = "human_win";
    static constexpr const char* EVENT_DINO_LEFT = "dino_left";
    static constexpr const char* EVENT_HUMAN_LEFT = "human_left";
    static constexpr const char* EVENT_LOG_FILE = "events.log";

    using Parameters = std::vector<std::pair<std::string, int32_t>>;

    static AnalyticsMgr* GetInstance(engine::World& world);
    // The event log of a World's data directory.
    static std::filesystem::path EventLogPath(engine::World& world);

    void SendEventLog(const std::string& eventName);
    // The app-events and attribution stand-ins' events: to the account service only, not to the event log.
    void SendServiceEvent(const std::string& eventName);
    // The event's name is the version text followed directly by eventName.
    void SendEventLogs(const std::string& eventName, const Parameters& parameters);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Events waiting to reach the account service.
    size_t PendingEvents();

  private:
    void Write(const std::string& name, const Parameters& parameters);
    void Queue(const std::string& name, const Parameters& parameters);
    void SendBatch();

    bool duplicate = false;
    bool inFlight = false;
    bool quitFlushed = false;
    double nextSendAt = 0.0;
};

} // namespace moorwake::game
