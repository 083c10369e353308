// Placeholder filling and joining of localised texts.
#include "game/ui/text/DataText.h"

#include "game/boot/DataPool.h"

namespace moorwake::game {
namespace {

constexpr char PLACEHOLDER_MARK = '@';

std::vector<std::string_view> SplitAtMarks(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t mark = text.find(PLACEHOLDER_MARK, start);
        if (mark == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, mark - start));
        start = mark + 1;
    }
}

} // namespace

std::optional<std::string> DataText::FillPlaceholders(std::string_view text,
                                                      const std::vector<std::string>& values) {
    const auto pieces = SplitAtMarks(text);
    if (values.size() < pieces.size() - 1) {
        return std::nullopt;
    }
    // Piece i after the first starts with the index of the value it takes; text after an "@"
    // whose index matches no supplied value is dropped. The search for index k starts at the
    // first piece and takes the first piece that begins with k's digits.
    std::vector<std::string> result(pieces.size());
    result[0] = std::string(pieces[0]);
    for (size_t k = 0; k < values.size(); ++k) {
        const std::string digits = std::to_string(k);
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].starts_with(digits)) {
                result[i] = values[k] + std::string(pieces[i].substr(digits.size()));
                break;
            }
        }
    }
    return CombineTxts(result);
}

std::string DataText::GetTextValue(DataPool& dataPool, std::string_view alias,
                                   const std::vector<std::string>& values) {
    if (!dataPool.FindTextAlias(alias)) {
        return std::string(alias);
    }
    return FillPlaceholders(dataPool.GetClientAliasData(alias), values).value_or(std::string(alias));
}

std::string DataText::GetCombineText(std::string_view betweenStr, const std::vector<std::string>& texts) {
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            joined += betweenStr;
        }
        joined += texts[i];
    }
    return joined;
}

std::string DataText::GetCombineAliasText(DataPool& dataPool, std::string_view betweenStr,
                                          const std::vector<std::string>& aliases) {
    std::vector<std::string> texts;
    texts.reserve(aliases.size());
    for (const auto& alias : aliases) {
        texts.push_back(dataPool.GetClientAliasData(alias));
    }
    return GetCombineText(betweenStr, texts);
}

std::string DataText::CombineTxts(const std::vector<std::string>& strs) {
    std::string joined;
    for (const auto& str : strs) {
        joined += str;
    }
    return joined;
}

} // namespace moorwake::game
