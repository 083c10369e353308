// A character's animator parameters on its own component, as every copy's rules set them: the bools
// "IsMove" and "IsRun", the integer "RandIdx", and triggers ("Attack", "Emote_Hi", "Emote_Dance", ...)
// counted as they fire. The window's drawing reads them and plays the clips; headless, they are only kept.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace moorwake::game {

class CharAnimator : public engine::Component {
  public:
    void SetBool(const std::string& name, bool value) { bools[name] = value; }
    bool Bool(const std::string& name) const {
        const auto it = bools.find(name);
        return it != bools.end() && it->second;
    }
    void SetInteger(const std::string& name, int32_t value) { ints[name] = value; }
    int32_t Integer(const std::string& name) const {
        const auto it = ints.find(name);
        return it != ints.end() ? it->second : 0;
    }
    // Each fired trigger is counted and queued in order; a reader that plays clips takes them with
    // TakeTriggers.
    void SetTrigger(const std::string& name) {
        ++fired[name];
        queued.push_back(name);
    }
    int32_t TriggerCount(const std::string& name) const {
        const auto it = fired.find(name);
        return it == fired.end() ? 0 : it->second;
    }
    std::vector<std::string> TakeTriggers() { return std::exchange(queued, {}); }

  private:
    std::map<std::string, bool> bools;
    std::map<std::string, int32_t> ints;
    std::map<std::string, int32_t> fired;
    std::vector<std::string> queued;
};

} // namespace moorwake::game
