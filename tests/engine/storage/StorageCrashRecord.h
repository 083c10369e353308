// The profile-like record the crash writer saves over and over, and the check that one read back is whole.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace moorwake::engine::testing {

// Several database pages long, so that a kill has plenty of chances to land in the middle of writing it.
inline std::string CrashFiller(int64_t counter) {
    std::string filler;
    const std::string piece = std::to_string(counter) + ":";
    while (filler.size() < 64000)
        filler += piece;
    return filler;
}

inline nlohmann::json CrashRecord(int64_t counter) {
    return {{"nickname", "Player0001"}, {"counter", counter}, {"filler", CrashFiller(counter)}};
}

// The record's counter when every part of it belongs to that same counter; nullopt otherwise.
inline std::optional<int64_t> WholeCrashRecordCounter(const nlohmann::json& record) {
    if (!record.is_object() || !record.contains("counter") || !record["counter"].is_number_integer()) {
        return std::nullopt;
    }
    const int64_t counter = record["counter"].get<int64_t>();
    if (record.value("nickname", "") != "Player0001") return std::nullopt;
    if (!record.contains("filler") || record["filler"] != CrashFiller(counter)) return std::nullopt;
    return counter;
}

} // namespace moorwake::engine::testing
