// UTF-8 checks for texts that come off the wire.
#pragma once

#include <string_view>

namespace moorwake::netsvc {

// Rejects overlong forms, surrogates and code points above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// C0 and C1 controls, DEL, and the line, paragraph and direction marks that let one name pass for several
// lines or for someone else's. Reads text as UTF-8.
bool HasControlCharacters(std::string_view text);

} // namespace moorwake::netsvc
