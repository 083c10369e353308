// Range checks of the character assets: a value a fair match cannot use stops the load, naming the asset
// and the rule it breaks.
#pragma once

#include "game/character/CharData.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace moorwake::game {

class CharDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws CharDataError ("<asset>: <field> <rule>, got <value>") for the first value out of its range.
void CheckCharData(const CharData& data, std::string_view assetName);

// The asset of a character kind, checked; the prefab names "Human" and "T_Rex" name the assets.
CharData LoadCharData(CharType type);

} // namespace moorwake::game
