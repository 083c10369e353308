// Content checks of the data tables beyond the format rules, run once by the boot after loading.
#include "game/boot/DataPool.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

namespace moorwake::game {
namespace {

constexpr float WEIGHT_TOTAL = 100.0F;
// Absorbs float rounding when weights such as 33.3, 33.3 and 33.4 are added. A sum of 99.99 still
// fails, because it is off by 0.01.
constexpr float WEIGHT_TOLERANCE = 0.001F;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Without a precision argument to_chars writes the shortest text that reads back as the same
// float, so 99.5 shows as "99.5" and not "99.500000". It adds no terminator; result.ptr marks the
// end.
std::string ShortNumber(float value) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

size_t RequireColumn(const TableFile& file, const ParsedTable& table, std::string_view name) {
    for (size_t i = table.header.size(); i > 0; --i) {
        if (table.header[i - 1] == name) {
            return i - 1;
        }
    }
    throw DataTableError(file.name, 1, "missing column " + Quoted(name));
}

// Turns a row that ends before the wanted column into a DataTableError with that row's line
// instead of an out-of-range read. The returned reference points into the row, so the ParsedTable
// must outlive it.
const std::string& FieldAt(const TableFile& file, const TableLine& row, size_t column,
                           std::string_view name) {
    if (column >= row.fields.size()) {
        throw DataTableError(file.name, row.line, "row has no " + Quoted(name) + " field");
    }
    return row.fields[column];
}

// First row per key, as the readers keep it.
const TableLine* FindRow(const ParsedTable& table, size_t keyColumn, std::string_view key) {
    for (const auto& row : table.rows) {
        // A row too short to hold the key column is passed over, not reported. The returned
        // pointer leads into table.rows and is valid only while the table lives.
        if (keyColumn < row.fields.size() && row.fields[keyColumn] == key) {
            return &row;
        }
    }
    return nullptr;
}

void ValidateSkins(const TableFile& file) {
    const ParsedTable table = CSVReader::Parse(file);
    const size_t price = RequireColumn(file, table, "price");
    if (table.rows.size() != static_cast<size_t>(SKIN_COUNT)) {
        const auto line =
            static_cast<int32_t>(std::min(table.rows.size(), static_cast<size_t>(SKIN_COUNT)) + 2);
        throw DataTableError(file.name, line,
                             "one row per skin expected (" + std::to_string(SKIN_COUNT) + " rows, got " +
                                 std::to_string(table.rows.size()) + ")");
    }
    for (const auto& row : table.rows) {
        // An unreadable price becomes -1 and so fails the same test as a negative one. A price of
        // 0 passes.
        if (CSVReader::ParseInteger(FieldAt(file, row, price, "price")).value_or(-1) < 0) {
            throw DataTableError(file.name, row.line, "price must not be negative");
        }
    }
}

// Every language column present, every alias on one row only (the reader would keep the first in silence),
// and every listed alias with a text in each language.
template <typename Aliases> void ValidateLanguageTable(const TableFile& file, const Aliases& aliases) {
    const ParsedTable table = CSVReader::Parse(file);
    const size_t alias = RequireColumn(file, table, "alias");
    std::unordered_map<std::string_view, int32_t> firstLine;
    for (const auto& row : table.rows) {
        const std::string& key = FieldAt(file, row, alias, "alias");
        if (const auto [at, fresh] = firstLine.emplace(key, row.line); !fresh) {
            throw DataTableError(file.name, row.line,
                                 "alias " + Quoted(key) + " appears again (first on line " +
                                     std::to_string(at->second) + ")");
        }
    }
    std::array<size_t, LANGUAGE_COUNT> columns{};
    for (int32_t code = 0; code < LANGUAGE_COUNT; ++code) {
        columns[static_cast<size_t>(code)] =
            RequireColumn(file, table, ToName(static_cast<LanguageCode>(code)));
    }
    for (const auto& key : aliases) {
        const TableLine* row = FindRow(table, alias, key);
        if (row == nullptr) {
            throw DataTableError(file.name, 0, "no row for alias " + Quoted(key));
        }
        for (int32_t code = 0; code < LANGUAGE_COUNT; ++code) {
            const auto language = ToName(static_cast<LanguageCode>(code));
            if (FieldAt(file, *row, columns[static_cast<size_t>(code)], language).empty()) {
                throw DataTableError(file.name, row->line,
                                     "alias " + Quoted(key) + " has no " + Quoted(language) + " text");
            }
        }
    }
}

// Keeps two rules: `level` counts 1, 2, 3 without gaps, and `required_exp` starts at 0 and
// strictly rises. Rows (1, 0), (2, 100), (3, 250) pass, while (3, 100) as the third row throws
// because 100 does not exceed the previous 100.
void ValidateLevels(const TableFile& file) {
    const ParsedTable table = CSVReader::Parse(file);
    const size_t level = RequireColumn(file, table, "level");
    const size_t requiredExp = RequireColumn(file, table, "required_exp");
    if (table.rows.empty()) {
        throw DataTableError(file.name, 2, "at least one level row expected");
    }
    int32_t previousExp = 0;
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const TableLine& row = table.rows[i];
        const auto expected = static_cast<int32_t>(i + 1);
        // An unreadable level becomes 0, which no row expects because positions start at 1.
        const int32_t got = CSVReader::ParseInteger(FieldAt(file, row, level, "level")).value_or(0);
        if (got != expected) {
            throw DataTableError(file.name, row.line,
                                 "level must equal the row position (expected " + std::to_string(expected) +
                                     ", got " + std::to_string(got) + ")");
        }
        const int32_t exp =
            CSVReader::ParseInteger(FieldAt(file, row, requiredExp, "required_exp")).value_or(0);
        // The lobby divides by the gap to the next level, so thresholds must strictly rise.
        if (i == 0 && exp != 0) {
            throw DataTableError(file.name, row.line,
                                 "required_exp of the first level must be 0 (got " + std::to_string(exp) +
                                     ")");
        }
        if (i > 0 && exp <= previousExp) {
            throw DataTableError(file.name, row.line,
                                 "required_exp must rise from row to row (" + std::to_string(previousExp) +
                                     " then " + std::to_string(exp) + ")");
        }
        previousExp = exp;
    }
}

// Sums the weights of one group, finding its rows by item name, so file order and rows outside the
// group do not matter. Weights 50, 30 and 20 pass; 50, 30 and 10 throw with "got 90".
template <size_t N>
void ValidateWeights(const TableFile& file, const ParsedTable& table, size_t key, size_t weight,
                     const std::array<ItemType, N>& group, std::string_view groupName) {
    float total = 0.0F;
    int32_t lastLine = 0;
    for (const ItemType item : group) {
        const TableLine* row = FindRow(table, key, ToName(item));
        if (row == nullptr) {
            throw DataTableError(file.name, 0, "no row for " + Quoted(ToName(item)));
        }
        // An unreadable weight becomes -1 and is rejected just below, before it can distort the
        // sum. A weight of 0 is allowed.
        const float value =
            CSVReader::ParseDecimal(FieldAt(file, *row, weight, "dropProbability")).value_or(-1.0F);
        if (value < 0.0F) {
            throw DataTableError(file.name, row->line, "dropProbability must not be negative");
        }
        total += value;
        // A wrong sum belongs to no single row, so the error points at the group's lowest row in
        // the file.
        lastLine = std::max(lastLine, row->line);
    }
    if (std::fabs(total - WEIGHT_TOTAL) > WEIGHT_TOLERANCE) {
        throw DataTableError(file.name, lastLine,
                             std::string(groupName) + " drop weights must sum to 100 (got " +
                                 ShortNumber(total) + ")");
    }
}

// Both groups share one weight column, but each must reach 100 on its own. Moving an item from one
// group to the other therefore means rebalancing both.
void ValidateItems(const TableFile& file) {
    const ParsedTable table = CSVReader::Parse(file);
    const size_t key = RequireColumn(file, table, DataPool::KEY_COLUMN_ITEM_TYPE);
    const size_t weight = RequireColumn(file, table, "dropProbability");
    ValidateWeights(file, table, key, weight,
                    std::array{ItemType::Food_Apple, ItemType::Food_Meat, ItemType::Food_Ham}, "food");
    ValidateWeights(
        file, table, key, weight,
        std::array{ItemType::Bullet_Grenade, ItemType::Active_Potion_SteamPack, ItemType::Active_GPS},
        "active item");
}

void ValidateBullets(const TableFile& file) {
    const ParsedTable table = CSVReader::Parse(file);
    const size_t key = RequireColumn(file, table, DataPool::KEY_COLUMN_ITEM_TYPE);
    // Both columns are resolved before any row is read, so a missing one fails whatever the rows
    // hold.
    const std::array<size_t, 2> columns{RequireColumn(file, table, "dinoDamageValue"),
                                        RequireColumn(file, table, "dinoStunValue")};
    for (const ItemType item : {ItemType::Bullet_Grenade, ItemType::Bullet_Spear}) {
        const TableLine* row = FindRow(table, key, ToName(item));
        if (row == nullptr) {
            throw DataTableError(file.name, 0, "no row for " + Quoted(ToName(item)));
        }
        for (const size_t column : columns) {
            const auto& name = table.header[column];
            // Zero is accepted; an unreadable number counts as -1 and throws like a negative one.
            if (CSVReader::ParseDecimal(FieldAt(file, *row, column, name)).value_or(-1.0F) < 0.0F) {
                throw DataTableError(file.name, row->line, name + " must not be negative");
            }
        }
    }
}

} // namespace

// Stops at the first violation, so problems in later tables surface only after the earlier ones
// are solved. The tables filled here stay held even if a check then throws.
void DataPool::ValidateAll() {
    // Reading through the accessors first surfaces format errors and fills the absent tables.
    SkinData();
    // The current language matters only for filling an absent table; the checks further down go
    // through every language column.
    GetSkinNameData(currentLanguage());
    GetLevelData();
    // The item and bullet accessors look up one attribute of one item, so the whole table is
    // loaded directly here, and only when absent.
    if (IsItemDataNull()) {
        LoadItemData();
    }
    if (IsBulletDataNull()) {
        LoadBulletData();
    }
    // True when either the text map or the language-name row is absent. The loader reads both, so
    // one that is already held is read again.
    if (IsLanguageDataNull()) {
        LoadLanguageData(currentLanguage());
    }
    if (IsServerNameDataNull()) {
        LoadServerNameData(currentLanguage());
    }

    ValidateSkins(LoadFile(FILE_NAME_DATA_SKIN));
    // Rows of the skin-name table are keyed by the decimal skin index, "0" to "31", not by the
    // names in SkinName.
    std::array<std::string, SKIN_COUNT> skinAliases;
    for (int32_t i = 0; i < SKIN_COUNT; ++i) {
        skinAliases[static_cast<size_t>(i)] = std::to_string(i);
    }
    ValidateLanguageTable(LoadFile(FILE_NAME_DATA_SKIN_NAME), skinAliases);
    ValidateLevels(LoadFile(FILE_NAME_DATA_LEVEL));
    ValidateItems(LoadFile(FILE_NAME_DATA_ITEM));
    ValidateBullets(LoadFile(FILE_NAME_DATA_BULLET));

    // One slot more than the required keys: ALIAS_LANGUAGE_NAME takes slot 0, so the 63 keys are
    // copied from slot 1 on.
    std::array<std::string_view, REQUIRED_TEXT_KEYS.size() + 1> textKeys{};
    textKeys[0] = ALIAS_LANGUAGE_NAME;
    std::copy(REQUIRED_TEXT_KEYS.begin(), REQUIRED_TEXT_KEYS.end(), textKeys.begin() + 1);
    ValidateLanguageTable(LoadFile(FILE_NAME_DATA_CLIENT), textKeys);

    // The size and the loop bound both repeat the number of ServerCode names. A new region goes
    // unchecked until both are raised, and a bound beyond the name table makes ToName throw.
    std::array<std::string_view, 6> regions{};
    for (int32_t code = 0; code < 6; ++code) {
        regions[static_cast<size_t>(code)] = ToName(static_cast<ServerCode>(code));
    }
    ValidateLanguageTable(LoadFile(FILE_NAME_DATA_SERVER_NAME), regions);
}

} // namespace moorwake::game
