// Text formatting for labels: values put into a localised text's placeholders, and joined texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moorwake::game {

class DataPool;

class DataText {
  public:
    // The alias's text in the current language with value k put where the text has "@k".
    // An alias the table lacks, or a text with more "@" signs than values, gives the alias itself.
    static std::string GetTextValue(DataPool& dataPool, std::string_view alias,
                                    const std::vector<std::string>& values);

    // The texts with `betweenStr` between neighbours; no texts give empty text.
    static std::string GetCombineText(std::string_view betweenStr, const std::vector<std::string>& texts);

    // Each alias's text in the current language, joined with `betweenStr`.
    static std::string GetCombineAliasText(DataPool& dataPool, std::string_view betweenStr,
                                           const std::vector<std::string>& aliases);

    static std::string CombineTxts(const std::vector<std::string>& strs);

    // The filling step alone, on a text already looked up; empty when values are too few.
    static std::optional<std::string> FillPlaceholders(std::string_view text,
                                                       const std::vector<std::string>& values);
};

} // namespace moorwake::game
