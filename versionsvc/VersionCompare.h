// Decides from the version server's answer whether a newer client than this one exists.
#pragma once

#include <string_view>

namespace moorwake::versionsvc {

enum class VersionCheckOutcome { Current, NewerAvailable };

// True when serverVersion is a newer release than appVersion. Both are split at every "." and compared
// part by part as whole decimal numbers, the first unequal part deciding. A part the app lacks counts as 0
// (app 1.0 against 1.0.1 is older). An answer that is not made only of whole-number parts (empty text, an
// empty part, a sign, spaces, letters, a number too large to hold) never reports a newer version, so a
// broken or hostile server cannot lock players out of the game.
bool CheckHasNewVersion(std::string_view appVersion, std::string_view serverVersion);

// The boot's rule: an answer exactly equal to the app's version is current without parsing; otherwise
// CheckHasNewVersion decides.
VersionCheckOutcome Evaluate(std::string_view appVersion, std::string_view answer);

} // namespace moorwake::versionsvc
