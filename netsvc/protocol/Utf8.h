// UTF-8 validation for texts that come off the wire.
#pragma once

#include <string_view>

namespace moorwake::netsvc {

// Rejects overlong forms, surrogates and code points above U+10FFFF.
bool IsValidUtf8(std::string_view text);

} // namespace moorwake::netsvc
