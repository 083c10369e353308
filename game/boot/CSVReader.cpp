// Line splitting, field splitting and the four table readers.
#include "game/boot/CSVReader.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_set>

namespace moorwake::game {
namespace {

// Turns the text of a comma-separated file into lookup maps. Load fetches the bytes, Parse checks
// the shape and splits it into a header and numbered rows, and the four Read functions each parse
// the file afresh and build their own kind of map from it. Parse accepts rows shorter than the
// header, so a reader that indexes a column calls RequireFields first. Broken input ends in a
// DataTableError that names the file and, where one is at fault, the line. No state is kept
// between calls.
constexpr std::string_view ALIAS_COLUMN = "alias";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

std::string FormatMessage(const std::string& file, int32_t line, const std::string& rule) {
    // Line numbers start at 1, so 0 stands for an error that belongs to the file as a whole.
    if (line > 0) {
        return file + ":" + std::to_string(line) + ": " + rule;
    }
    return file + ": " + rule;
}

// A line ends at LF, CR or CRLF; a final line break does not start another line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // The views point into text, so the caller must keep it alive and unchanged while it uses
    // them. Empty lines inside the text are kept, which lets Parse report them and count lines
    // correctly.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // CRLF is one break: without this skip the LF would produce an extra empty line, and Parse
        // would reject the file.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

// No quoting and no trimming: every comma separates, spaces belong to the field.
std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        // The rest after the last comma is always a field, even when empty: "a,,b," gives four
        // fields, "a", "", "b" and "".
        if (comma == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string ReplaceLineBreaks(std::string field) {
    size_t at = 0;
    // This looks for the two characters backslash and n as typed in the table, not for a real line
    // break.
    while ((at = field.find("\\n", at)) != std::string::npos) {
        field.replace(at, 2, "\n");
        // Step past the break just inserted; the text is now one character shorter.
        ++at;
    }
    return field;
}

// Tables are UTF-8 text: a byte that is not (a file saved in another encoding, a cut sequence) or a NUL
// would reach the screens as garbage or cut a text short, so it stops the read at its line.
void RequireText(const TableFile& file, int32_t line, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string what = "field " + std::to_string(i + 1);
        if (fields[i].find('\0') != std::string::npos) {
            throw DataTableError(file.name, line, what + " holds a NUL byte");
        }
        if (!engine::text::IsValidUtf8(fields[i])) {
            throw DataTableError(file.name, line, what + " is not valid UTF-8");
        }
    }
}

// Guards the unchecked indexing in the readers: call it before touching fields[count - 1]. The
// text in why ends up in the error message.
void RequireFields(const TableFile& file, const TableLine& row, size_t count, std::string_view why) {
    if (row.fields.size() < count) {
        throw DataTableError(file.name, row.line,
                             "row has " + std::to_string(row.fields.size()) + " fields but " +
                                 std::to_string(count) + " are needed for " + std::string(why));
    }
}

} // namespace

// The base class is built first, so FormatMessage reads fileName and brokenRule before they are
// moved into the members.
DataTableError::DataTableError(std::string fileName, int32_t lineNumber, std::string brokenRule)
    : std::runtime_error(FormatMessage(fileName, lineNumber, brokenRule)), file(std::move(fileName)),
      line(lineNumber), rule(std::move(brokenRule)) {}

TableFile CSVReader::Load(const std::filesystem::path& dataDir, std::string_view name) {
    TableFile file{std::string(name) + std::string(FILE_EXTENSION), {}};
    // Binary mode leaves the line breaks as they are in the file; SplitLines handles each kind.
    std::ifstream in(dataDir / file.name, std::ios::binary);
    if (!in) {
        throw DataTableError(file.name, 0, "cannot open " + (dataDir / file.name).string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw DataTableError(file.name, 0, "read error");
    }
    file.text = std::move(text).str();
    return file;
}

ParsedTable CSVReader::Parse(const TableFile& file) {
    std::string_view text = file.text;
    // An editor's byte-order mark is an encoding marker, not part of the first column's name.
    if (text.starts_with(UTF8_BOM)) {
        text.remove_prefix(UTF8_BOM.size());
    }
    const auto lines = SplitLines(text);
    if (lines.empty()) {
        throw DataTableError(file.name, 1, "missing header row");
    }
    ParsedTable table;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto lineNumber = static_cast<int32_t>(i + 1);
        if (lines[i].empty()) {
            throw DataTableError(file.name, lineNumber, "blank line");
        }
        auto fields = SplitFields(lines[i]);
        RequireText(file, lineNumber, fields);
        if (i == 0) {
            table.header = std::move(fields);
            continue;
        }
        if (fields.size() > table.header.size()) {
            throw DataTableError(file.name, lineNumber,
                                 "row has " + std::to_string(fields.size()) +
                                     " fields, more than the header's " +
                                     std::to_string(table.header.size()));
        }
        table.rows.push_back(TableLine{lineNumber, std::move(fields)});
    }
    return table;
}

size_t CSVReader::FindColumn(const std::vector<std::string>& header, std::string_view name) {
    // Counting from one past the end keeps the unsigned index from wrapping below zero. Going
    // backwards makes the last of equal names win: "en" in alias,en,en gives 2.
    for (size_t i = header.size(); i > 0; --i) {
        if (header[i - 1] == name) {
            return i - 1;
        }
    }
    return 0;
}

TableRowList CSVReader::ReadHeaderDicList(const TableFile& file) {
    const ParsedTable table = Parse(file);
    // The views refer to strings in table.header, which stays unchanged while the set is in use.
    // Repeated names are refused because a row map could hold just one of their fields.
    std::unordered_set<std::string_view> seen;
    for (const auto& column : table.header) {
        if (!seen.insert(column).second) {
            throw DataTableError(file.name, 1, "column name '" + column + "' appears twice");
        }
    }
    TableRowList rows;
    rows.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        TableRow map;
        for (size_t i = 0; i < row.fields.size(); ++i) {
            map.emplace(table.header[i], row.fields[i]);
        }
        rows.push_back(std::move(map));
    }
    return rows;
}

KeyedRows CSVReader::ReadCustomDic(const TableFile& file, std::string_view header) {
    const ParsedTable table = Parse(file);
    const size_t keyColumn = FindColumn(table.header, header);
    // The first two columns (key and display name by convention) never enter a row map.
    constexpr size_t FIRST_ATTRIBUTE_COLUMN = 2;
    // The loop below reads each header column from the third on, so rows must have full width:
    // five columns need five fields.
    const size_t needed = std::max(keyColumn + 1, table.header.size());
    KeyedRows result;
    for (const auto& row : table.rows) {
        RequireFields(file, row, needed, "the key and attribute columns");
        const std::string& key = row.fields[keyColumn];
        // The first row of a key wins. The width check comes before this, so a short duplicate is
        // still an error.
        if (result.contains(key)) {
            continue;
        }
        TableRow map;
        for (size_t i = FIRST_ATTRIBUTE_COLUMN; i < table.header.size(); ++i) {
            map.emplace(table.header[i], row.fields[i]);
        }
        result.emplace(key, std::move(map));
    }
    return result;
}

AliasMap CSVReader::ReadAliasDic(const TableFile& file, std::string_view header) {
    const ParsedTable table = Parse(file);
    const size_t aliasColumn = FindColumn(table.header, ALIAS_COLUMN);
    const size_t valueColumn = FindColumn(table.header, header);
    // Columns further right may be missing: with the alias in column 0 and the value in column 3,
    // four fields are enough.
    const size_t needed = std::max(aliasColumn, valueColumn) + 1;
    AliasMap result;
    for (const auto& row : table.rows) {
        RequireFields(file, row, needed, "the alias and '" + std::string(header) + "' columns");
        const std::string& alias = row.fields[aliasColumn];
        if (!result.contains(alias)) {
            result.emplace(alias, ReplaceLineBreaks(row.fields[valueColumn]));
        }
    }
    return result;
}

std::optional<TableRow> CSVReader::ReadAliasByHeaderDic(const TableFile& file, std::string_view alias) {
    const ParsedTable table = Parse(file);
    const size_t aliasColumn = FindColumn(table.header, ALIAS_COLUMN);
    for (const auto& row : table.rows) {
        // Rows ahead of the match need no more than their alias; the matching row must be
        // complete, and rows after it are not checked for width.
        RequireFields(file, row, aliasColumn + 1, "the alias column");
        if (row.fields[aliasColumn] != alias) {
            continue;
        }
        RequireFields(file, row, table.header.size(), "every column of the '" + std::string(alias) + "' row");
        TableRow map;
        for (size_t i = 0; i < table.header.size(); ++i) {
            map.emplace(table.header[i], ReplaceLineBreaks(row.fields[i]));
        }
        return map;
    }
    return std::nullopt;
}

std::optional<int32_t> CSVReader::ParseInteger(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the field: "12 " stops before the space and "+5" does not start, so
    // both give nothing, as does a value outside 32 bits.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> CSVReader::ParseDecimal(std::string_view text) {
    float value = 0.0F;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // With the fixed format "1e3" stops at the e and is refused. The finite check is needed
    // because from_chars accepts "inf" and "nan".
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace moorwake::game
