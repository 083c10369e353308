// Reading, holding and looking up the data tables of one world.
#include "game/boot/DataPool.h"

#include <array>
#include <stdexcept>

namespace moorwake::game {
namespace {

// Holds the game's tables in memory, reading a table from disk when it is first asked for and
// answering from the held copy afterwards. File reads go through LoadFile, which checks the
// numeric columns before a CSVReader function shapes the text into a map. The setters put a table
// in place directly, without that check, and the getters then find it present and read no file.
// Text tables hold one language at a time; ReloadLanguageTables swaps them together when the
// language changes.
enum class NumberKind { Integer, Decimal };

struct NumericColumn {
    std::string_view name;
    NumberKind kind;
};

// Columns the game parses as numbers; a field that is no number would otherwise show as 0
// in the shop, the level bar or the drop weights without anyone noticing.
constexpr std::array<NumericColumn, 6> NUMERIC_COLUMNS{{
    {"price", NumberKind::Integer},
    {"level", NumberKind::Integer},
    {"required_exp", NumberKind::Integer},
    {"dropProbability", NumberKind::Decimal},
    {"dinoDamageValue", NumberKind::Decimal},
    {"dinoStunValue", NumberKind::Decimal},
}};

// Runs on each file LoadFile reads and matches columns by exact name, so a new table with a
// "price" column is covered without further work. Since it parses the file, format errors such as
// a blank line also surface here.
void CheckNumericColumns(const TableFile& file) {
    const ParsedTable table = CSVReader::Parse(file);
    for (size_t column = 0; column < table.header.size(); ++column) {
        for (const auto& numeric : NUMERIC_COLUMNS) {
            if (table.header[column] != numeric.name) {
                continue;
            }
            for (const auto& row : table.rows) {
                // A short row has no field here to check; whether that is allowed is up to the
                // reader that follows.
                if (column >= row.fields.size()) {
                    continue;
                }
                const std::string& field = row.fields[column];
                // An empty field does not parse either, so a numeric column must be filled
                // wherever the row reaches it.
                const bool parses = numeric.kind == NumberKind::Integer
                                        ? CSVReader::ParseInteger(field).has_value()
                                        : CSVReader::ParseDecimal(field).has_value();
                if (!parses) {
                    throw DataTableError(
                        file.name, row.line,
                        std::string(numeric.name) + " must be " +
                            (numeric.kind == NumberKind::Integer ? "a whole number" : "a decimal number") +
                            " (got '" + field + "')");
                }
            }
        }
    }
}

std::string Header(LanguageCode code) {
    return std::string(ToName(code));
}

// A table without the row holds no language names; every lookup of one is then an error.
AliasMap ReadLanguageNames(const TableFile& file) {
    auto row = CSVReader::ReadAliasByHeaderDic(file, DataPool::ALIAS_LANGUAGE_NAME);
    return row ? AliasMap(row->begin(), row->end()) : AliasMap{};
}

} // namespace

DataPool::DataPool(std::filesystem::path tableDir, LanguageSource languageSource)
    : dataDir(std::move(tableDir)), currentLanguage(std::move(languageSource)) {
    // The source is first called when a text table is loaded, so an empty one is refused here
    // instead of failing at some later lookup.
    if (!currentLanguage) {
        throw std::invalid_argument("DataPool needs a source of the current language");
    }
}

TableFile DataPool::LoadFile(std::string_view name) const {
    TableFile file = CSVReader::Load(dataDir, name);
    CheckNumericColumns(file);
    return file;
}

const TableRowList& DataPool::SkinData() {
    // A load that throws assigns nothing, so the next call tries the file again.
    if (!skinData) {
        LoadSkinData();
    }
    return *skinData;
}

void DataPool::SetSkinData(TableRowList rows) {
    skinData = std::move(rows);
}

const AliasMap& DataPool::GetSkinNameData(LanguageCode languageHeader) {
    // The language matters for this first load alone. Once a table is held it is returned for
    // whatever language is passed, until a reload or the setter replaces it.
    if (!skinNameData) {
        LoadSkinNameData(languageHeader);
    }
    return *skinNameData;
}

void DataPool::SetSkinNameData(AliasMap map) {
    skinNameData = std::move(map);
}

const TableRowList& DataPool::GetLevelData() {
    if (!levelData) {
        LoadLevelData();
    }
    return *levelData;
}

void DataPool::SetLevelData(TableRowList rows) {
    levelData = std::move(rows);
}

// Gives 0 for an item without a row, an attribute without a column and a field that is no number,
// so callers cannot tell these from a real 0. In rows read from a file the first two columns count
// as missing too, since ReadCustomDic leaves them out.
float DataPool::NumberIn(const KeyedRows& rows, ItemType itemType, std::string_view attribute) const {
    const auto row = rows.find(ToName(itemType));
    if (row == rows.end()) {
        return 0.0F;
    }
    const auto field = row->second.find(attribute);
    if (field == row->second.end()) {
        return 0.0F;
    }
    // Columns listed in NUMERIC_COLUMNS were checked on loading; the fallback is for other columns
    // and for rows handed in through a setter.
    return CSVReader::ParseDecimal(field->second).value_or(0.0F);
}

float DataPool::GetItemData(ItemType itemType, std::string_view attribute) {
    if (!itemData) {
        LoadItemData();
    }
    return NumberIn(*itemData, itemType, attribute);
}

void DataPool::SetItemData(KeyedRows rows) {
    itemData = std::move(rows);
}

float DataPool::GetBulletData(ItemType itemType, std::string_view attribute) {
    if (!bulletData) {
        LoadBulletData();
    }
    return NumberIn(*bulletData, itemType, attribute);
}

void DataPool::SetBulletData(KeyedRows rows) {
    bulletData = std::move(rows);
}

const AliasMap& DataPool::ClientData() {
    if (!clientData) {
        // The current language is asked once, at loading; a later change shows only after the
        // table is replaced.
        clientData = CSVReader::ReadAliasDic(LoadFile(FILE_NAME_DATA_CLIENT), Header(currentLanguage()));
    }
    return *clientData;
}

std::string DataPool::GetClientAliasData(std::string_view alias) {
    const AliasMap& texts = ClientData();
    const auto text = texts.find(alias);
    // An unknown alias comes back as its own text, so a missing translation shows on screen as the
    // alias.
    return text == texts.end() ? std::string(alias) : text->second;
}

bool DataPool::FindTextAlias(std::string_view alias) {
    // Tells a real text from the fallback of GetClientAliasData. The first call may load the table
    // and so can throw.
    return ClientData().contains(alias);
}

void DataPool::SetClientData(AliasMap map) {
    clientData = std::move(map);
}

std::string DataPool::GetServerNameAliasData(std::string_view alias) {
    if (!serverNameData) {
        LoadServerNameData(currentLanguage());
    }
    const auto name = serverNameData->find(alias);
    return name == serverNameData->end() ? std::string(alias) : name->second;
}

void DataPool::SetServerNameData(AliasMap map) {
    serverNameData = std::move(map);
}

// The names come from one row with a column per language, so they do not depend on the current
// language. The returned reference points into the held map and lasts until LoadLanguageData or
// SetSpecificLanguageNameData replaces it.
const std::string& DataPool::GetSpecificLanguageName(LanguageCode languageHeader) {
    if (!languageNameData) {
        languageNameData = ReadLanguageNames(LoadFile(FILE_NAME_DATA_CLIENT));
    }
    const auto name = languageNameData->find(ToName(languageHeader));
    if (name == languageNameData->end()) {
        throw std::out_of_range("no language name for '" + Header(languageHeader) + "' in " +
                                std::string(FILE_NAME_DATA_CLIENT));
    }
    return name->second;
}

void DataPool::SetSpecificLanguageNameData(AliasMap map) {
    languageNameData = std::move(map);
}

std::string DataPool::GetSpecificLanguageClientData(LanguageCode languageHeader,
                                                    std::string_view alias) const {
    // Reads and parses the file on each call and keeps nothing, so the held texts of the current
    // language stay untouched; too costly for use every frame.
    const AliasMap texts = CSVReader::ReadAliasDic(LoadFile(FILE_NAME_DATA_CLIENT), Header(languageHeader));
    const auto text = texts.find(alias);
    // Unlike GetClientAliasData, a missing alias is an error here.
    if (text == texts.end()) {
        throw std::out_of_range("no text '" + std::string(alias) + "' in " +
                                std::string(FILE_NAME_DATA_CLIENT));
    }
    return text->second;
}

void DataPool::LoadSkinData() {
    skinData = CSVReader::ReadHeaderDicList(LoadFile(FILE_NAME_DATA_SKIN));
}

void DataPool::LoadSkinNameData(LanguageCode languageHeader) {
    skinNameData = CSVReader::ReadAliasDic(LoadFile(FILE_NAME_DATA_SKIN_NAME), Header(languageHeader));
}

void DataPool::LoadLevelData() {
    levelData = CSVReader::ReadHeaderDicList(LoadFile(FILE_NAME_DATA_LEVEL));
}

void DataPool::LoadItemData() {
    itemData = CSVReader::ReadCustomDic(LoadFile(FILE_NAME_DATA_ITEM), KEY_COLUMN_ITEM_TYPE);
}

void DataPool::LoadBulletData() {
    bulletData = CSVReader::ReadCustomDic(LoadFile(FILE_NAME_DATA_BULLET), KEY_COLUMN_ITEM_TYPE);
}

void DataPool::LoadLanguageData(LanguageCode languageHeader) {
    const TableFile file = LoadFile(FILE_NAME_DATA_CLIENT);
    // One read of the file serves both maps. They are built in locals first, so an error in either
    // leaves the held pair as it was.
    AliasMap names = ReadLanguageNames(file);
    AliasMap texts = CSVReader::ReadAliasDic(file, Header(languageHeader));
    languageNameData = std::move(names);
    clientData = std::move(texts);
}

void DataPool::LoadServerNameData(LanguageCode languageHeader) {
    serverNameData = CSVReader::ReadAliasDic(LoadFile(FILE_NAME_DATA_SERVER_NAME), Header(languageHeader));
}

void DataPool::ReloadLanguageTables(LanguageCode languageHeader) {
    const std::string header = Header(languageHeader);
    // All three tables are read before the first is assigned: if the last file fails, the old
    // texts, regions and skin names stay together in one language. The language names are left
    // alone, as they hold every language already.
    AliasMap texts = CSVReader::ReadAliasDic(LoadFile(FILE_NAME_DATA_CLIENT), header);
    AliasMap regions = CSVReader::ReadAliasDic(LoadFile(FILE_NAME_DATA_SERVER_NAME), header);
    AliasMap skinNames = CSVReader::ReadAliasDic(LoadFile(FILE_NAME_DATA_SKIN_NAME), header);
    clientData = std::move(texts);
    serverNameData = std::move(regions);
    skinNameData = std::move(skinNames);
}

} // namespace moorwake::game
