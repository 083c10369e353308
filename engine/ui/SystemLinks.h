// Addresses the game asks the system to open (the store page of an update): a World service that the
// window hands on to the system's browser or store app; headless runs only remember them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace moorwake::engine {

class World;

class SystemLinks {
  public:
    static SystemLinks& Of(World& world);

    void Open(const std::string& url) {
        opened.push_back(url);
        if (opener) opener(url);
    }
    const std::vector<std::string>& Opened() const { return opened; }

    // Set by the window for as long as it lives.
    std::function<void(const std::string&)> opener;

  private:
    std::vector<std::string> opened;
};

} // namespace moorwake::engine
