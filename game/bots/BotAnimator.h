// A bot's animator parameters ("IsRun", "IsMove", triggers "Attack", "Death") on its own component, so the
// body keeps them after its behaviour is gone; the renderer poses the model from them.
#pragma once

#include "engine/core/Component.h"

#include <map>
#include <string>

namespace moorwake::game {

class BotAnimator : public engine::Component {
  public:
    void SetBool(const std::string& name, bool value) { bools[name] = value; }
    bool Bool(const std::string& name) const {
        const auto it = bools.find(name);
        return it != bools.end() && it->second;
    }
    // Each fired trigger counts once; a reader that plays clips takes them with ConsumeTrigger.
    void SetTrigger(const std::string& name) { ++triggers[name]; }
    int TriggerCount(const std::string& name) const {
        const auto it = triggers.find(name);
        return it == triggers.end() ? 0 : it->second;
    }
    bool ConsumeTrigger(const std::string& name) {
        auto it = triggers.find(name);
        if (it == triggers.end() || it->second == 0) return false;
        --it->second;
        return true;
    }

  private:
    std::map<std::string, bool> bools;
    std::map<std::string, int> triggers;
};

} // namespace moorwake::game
