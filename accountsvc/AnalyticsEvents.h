// Analytics events as clients send them: a batch of events, each with an id (so a batch sent again is
// counted once), the time it happened and the time it was sent by the client's clock.
#pragma once

#include "accountsvc/AccountStore.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <variant>
#include <vector>

namespace moorwake::accountsvc {

inline constexpr size_t MAX_EVENTS_PER_BATCH = 200;
inline constexpr size_t MAX_EVENT_PARAMETERS = 16;

// The batch's rows with their times moved to the server's clock, or why the batch is refused (nothing of
// it is stored then). A client clock that runs ahead moves the event back by the same amount; an event
// that still lies in the future is taken as happening now.
std::variant<std::vector<EventRow>, std::string> ParseEventBatch(const nlohmann::json& body, int64_t nowMs);

} // namespace moorwake::accountsvc
