// The cloud save "UserInfo" as the server sees it: the profile's JSON checked against the profile's ranges,
// and the rule that settles a save built on an older revision than the cloud's.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace moorwake::accountsvc {

inline constexpr const char* CLOUD_SLOT_USER_INFO = "UserInfo";

struct RecordLimits {
    int32_t skinCount = 32;       // skins are numbered 0 to skinCount - 1
    size_t maxNicknameBytes = 64; // what the room server takes
    size_t maxDateTextBytes = 64;
    int64_t maxPlayedSeconds = 100LL * 365 * 24 * 3600;
};

// Why the JSON is not a profile (a missing or unknown key, a wrong type, a value out of its range, a skin
// listed twice), or nullopt when it is one.
std::optional<std::string> UserInfoProblem(const nlohmann::json& record, const RecordLimits& limits);

// Which version a save leaves in the cloud.
enum class Kept { Incoming, Cloud };

// A save built on the cloud's own revision lands. One built on another revision is a conflict: the
// version with the longer played time is kept, and the cloud's on a tie, so newer progress is never
// silently overwritten.
Kept ResolveSave(int64_t baseRevision, int64_t incomingPlayedSeconds, int64_t cloudRevision,
                 int64_t cloudPlayedSeconds);

} // namespace moorwake::accountsvc
