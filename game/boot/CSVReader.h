// Reads the game's comma-separated data tables into maps of text, in the four shapes the game uses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace moorwake::game {

// A table that is missing or breaks the format rules. The message reads
// "<file>:<line>: <rule>" (or "<file>: <rule>" when no single line is at fault).
class DataTableError : public std::runtime_error {
  public:
    DataTableError(std::string file, int32_t line, std::string rule);

    const std::string& File() const { return file; }
    int32_t Line() const { return line; }
    const std::string& Rule() const { return rule; }

  private:
    std::string file;
    int32_t line;
    std::string rule;
};

// Lets the maps be searched with a string_view without building a std::string per lookup.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

using TableRow = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;
using TableRowList = std::vector<TableRow>;
using KeyedRows = std::unordered_map<std::string, TableRow, TextHash, std::equal_to<>>;
using AliasMap = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

// One table's text as loaded, with the file name its errors are reported under.
struct TableFile {
    std::string name;
    std::string text;
};

// One data row as split, with its 1-based line in the file.
struct TableLine {
    int32_t line = 0;
    std::vector<std::string> fields;
};

// The header and data rows of a table that passed the format rules every reader shares:
// a header exists, no line is blank, no data row has more fields than the header, every field is UTF-8
// without NUL bytes.
struct ParsedTable {
    std::vector<std::string> header;
    std::vector<TableLine> rows;
};

class CSVReader {
  public:
    static constexpr std::string_view FILE_EXTENSION = ".csv";

    // Reads "<dataDir>/<name>.csv"; a missing or unreadable file is a DataTableError.
    static TableFile Load(const std::filesystem::path& dataDir, std::string_view name);

    static ParsedTable Parse(const TableFile& file);

    // Ordered rows mapping column name to field; a short row keeps only its leading columns.
    static TableRowList ReadHeaderDicList(const TableFile& file);
    // Rows keyed by the column named `header`; row maps hold the columns from the third on.
    static KeyedRows ReadCustomDic(const TableFile& file, std::string_view header);
    // Alias column to the column named `header`, with "\n" sequences made line breaks.
    static AliasMap ReadAliasDic(const TableFile& file, std::string_view header);
    // The first row whose alias is `alias`, every column name to its field.
    static std::optional<TableRow> ReadAliasByHeaderDic(const TableFile& file, std::string_view alias);

    // Column of `name`: the last of equal names, the first column when none matches.
    static size_t FindColumn(const std::vector<std::string>& header, std::string_view name);

    // Whole-field decimal numbers with '.' as the separator, independent of the C locale.
    static std::optional<int32_t> ParseInteger(std::string_view text);
    static std::optional<float> ParseDecimal(std::string_view text);
};

} // namespace moorwake::game
