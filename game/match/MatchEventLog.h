// Writes the match's events as log lines a test or an operator can read: state changes, the T-Rex, deaths,
// the end reason, the reward, the chat, the emotes seen, and in headless runs where each character stands
// once a second. Lines start with "MATCH ".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::game {

class MatchEventLog : public engine::Component {
  public:
    std::vector<std::string> lines; // every line written, in order

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { subs.clear(); }

  private:
    void Write(const std::string& line);
    std::vector<engine::Subscription> subs;
    int64_t lastPoseSecond = -1; // the server's second of the last pose lines
};

} // namespace moorwake::game
