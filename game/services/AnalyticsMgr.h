// Analytics events. The analytics SDKs are stood in for by a local event log: one line per event in the
// data directory's "events.log", named and with integer parameters. A test build sends nothing.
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
    // The event's name is the version text followed directly by eventName.
    void SendEventLogs(const std::string& eventName, const Parameters& parameters);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Write(const std::string& name, const Parameters& parameters);

    bool duplicate = false;
};

} // namespace moorwake::game
