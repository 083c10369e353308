// Checks of an event batch: ids, names and parameter keys from small alphabets, integer parameters.
#include "accountsvc/AnalyticsEvents.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace moorwake::accountsvc {

namespace {
bool Word(const std::string& s, size_t minLen, size_t maxLen, bool allowUpper) {
    if (s.size() < minLen || s.size() > maxLen) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
               (allowUpper && c >= 'A' && c <= 'Z');
    });
}
} // namespace

std::variant<std::vector<EventRow>, std::string> ParseEventBatch(const nlohmann::json& body, int64_t nowMs) {
    if (!body.is_object() || !body.contains("events") || !body["events"].is_array())
        return std::string("expected {\"events\": [...]}");
    const auto& list = body["events"];
    if (list.size() > MAX_EVENTS_PER_BATCH)
        return "at most " + std::to_string(MAX_EVENTS_PER_BATCH) + " events in one batch";
    std::vector<EventRow> rows;
    for (const auto& e : list) {
        if (!e.is_object()) return std::string("an event is not an object");
        const auto id = e.value("id", nlohmann::json());
        const auto name = e.value("name", nlohmann::json());
        const auto params = e.value("params", nlohmann::json::object());
        const auto happened = e.value("happenedAt", nlohmann::json());
        const auto sent = e.value("sentAt", nlohmann::json());
        if (!id.is_string() || !Word(id.get<std::string>(), 16, 64, false))
            return std::string("an event id is not 16 to 64 of a-z, 0-9, '-'");
        if (!name.is_string() || !Word(name.get<std::string>(), 1, 64, true))
            return std::string("an event name is not 1 to 64 of letters, digits, '_', '-', '.'");
        if (!happened.is_number_integer() || !sent.is_number_integer())
            return std::string("happenedAt and sentAt are milliseconds since 1970");
        if (!params.is_object() || params.size() > MAX_EVENT_PARAMETERS)
            return "params is not an object of at most " + std::to_string(MAX_EVENT_PARAMETERS) + " numbers";
        for (const auto& [key, value] : params.items()) {
            if (!Word(key, 1, 32, false))
                return std::string("a parameter name is not 1 to 32 of a-z, 0-9, '_'");
            const bool fits = value.is_number_unsigned()
                                  ? value.get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                  : value.is_number_integer() &&
                                        value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (!fits) return std::string("a parameter is not a 32-bit whole number");
        }
        // Bounded first, so that no time a client makes up can overflow the sum.
        const auto bounded = [&](const nlohmann::json& t) {
            const int64_t ceiling = nowMs * 2;
            if (t.is_number_unsigned())
                return static_cast<int64_t>(
                    std::min<uint64_t>(t.get<uint64_t>(), static_cast<uint64_t>(ceiling)));
            return std::clamp(t.get<int64_t>(), int64_t{0}, ceiling);
        };
        const int64_t at = std::clamp(bounded(happened) + (nowMs - bounded(sent)), int64_t{0}, nowMs);
        rows.push_back(EventRow{id.get<std::string>(), name.get<std::string>(), params.dump(), at, nowMs});
    }
    return rows;
}

} // namespace moorwake::accountsvc
