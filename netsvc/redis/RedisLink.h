// One connection to Redis with short time-outs, shared by the threads of a server under a mutex; hiredis
// stays inside the .cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "netsvc/redis/RedisUrl.h"

namespace moorwake::netsvc {

// What a command answered: a text (or nil), an integer, an error, or a list of texts.
struct RedisReply {
    bool nil = false;
    std::string text;
    int64_t integer = 0;
    std::vector<std::optional<std::string>> items;
};

class RedisLink {
  public:
    // Connects at once; throws std::runtime_error naming the address when Redis cannot be reached.
    RedisLink(RedisAddress address, int timeoutMs);
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    // None when the link is down or the command failed; error names why. A link that failed stays down
    // until Reconnect.
    std::optional<RedisReply> Command(const std::vector<std::string>& args, std::string& error);
    // Several commands in one round trip; none unless every one of them answered.
    std::optional<std::vector<RedisReply>> Pipeline(const std::vector<std::vector<std::string>>& commands,
                                                    std::string& error);
    bool Up() const;
    // Tries once to connect again; true when the link is up afterwards.
    bool Reconnect(std::string& error);
    const RedisAddress& Address() const { return address; }

  private:
    struct Impl;
    RedisAddress address;
    int timeoutMs;
    mutable std::mutex mutex;
    std::unique_ptr<Impl> impl;
};

} // namespace moorwake::netsvc
