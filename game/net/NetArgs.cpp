// Text arguments as they arrive: no control characters reach a chat line or a name.
#include "game/net/NetArgs.h"

namespace moorwake::game::detail {

std::string StripControlCharacters(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) out.push_back(c);
    }
    return out;
}

} // namespace moorwake::game::detail
