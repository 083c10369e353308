// An object's animator parameters (bools, integers, triggers) as game code sets them; whoever draws the
// object reads them and poses its model. Headless peers keep them too, so tests and sounds can read them.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace moorwake::engine {

class Animator : public Component {
  public:
    // One fired trigger, numbered in firing order, with the integer parameters as they stood then (a
    // dance's "RandIdx" is set just before its trigger).
    struct Fired {
        uint64_t serial = 0;
        std::string name;
        std::map<std::string, int32_t> integers;
    };
    // The newest triggers kept for readers that look once a frame; older ones are dropped.
    static constexpr size_t KEPT_TRIGGERS = 16;

    void SetBool(const std::string& name, bool value) { bools[name] = value; }
    bool Bool(const std::string& name) const {
        const auto it = bools.find(name);
        return it != bools.end() && it->second;
    }
    void SetInteger(const std::string& name, int32_t value) { integers[name] = value; }
    int32_t Integer(const std::string& name) const {
        const auto it = integers.find(name);
        return it == integers.end() ? 0 : it->second;
    }
    void SetTrigger(const std::string& name) {
        fired.push_back({++lastSerial, name, integers});
        if (fired.size() > KEPT_TRIGGERS) fired.pop_front();
        ++counts[name];
    }
    // How many times the trigger fired on this object in all.
    int TriggerCount(const std::string& name) const {
        const auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }
    // The kept triggers, oldest first; a reader remembers the last serial it played.
    const std::deque<Fired>& Triggers() const { return fired; }
    uint64_t LastSerial() const { return lastSerial; }

  private:
    std::map<std::string, bool> bools;
    std::map<std::string, int32_t> integers;
    std::map<std::string, int> counts;
    std::deque<Fired> fired;
    uint64_t lastSerial = 0;
};

} // namespace moorwake::engine
