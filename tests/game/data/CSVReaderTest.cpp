// The four table readers on small tables: line endings, fields, keys, aliases and numbers.
#include "game/boot/CSVReader.h"

#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

// Feeds short table texts, built in memory under a dummy file name, to the four static readers and
// the two number parsers. The list reader keeps whole rows, the keyed one maps a key to a row, and
// the alias readers return either one language's texts or one alias's row. The tests pin down how
// these differ on repeated names, missing columns and written line breaks.
TableFile Table(std::string text) {
    return TableFile{"t.csv", std::move(text)};
}

struct LineEndingCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    const char* text;
};

class LineEndings : public ::testing::TestWithParam<LineEndingCase> {};

TEST_P(LineEndings, SplitRowsAtLfCrAndCrlfWithoutAddingAnEmptyRow) {
    const auto rows = CSVReader::ReadHeaderDicList(Table(GetParam().text));
    // A split at both halves of a CR LF pair, or a row made from the final line end, would give
    // more than two.
    ASSERT_EQ(rows.size(), 2U);
    // Also guards the byte order mark case: a mark left on the first header would make the column
    // name differ from "a".
    EXPECT_EQ(rows[0].at("a"), "1");
    EXPECT_EQ(rows[0].at("b"), "2");
    EXPECT_EQ(rows[1].at("a"), "3");
    EXPECT_EQ(rows[1].at("b"), "4");
}

// The byte order mark is a literal of its own because a hex escape takes in all hex digits that
// follow, and the "a" of the header is one.
INSTANTIATE_TEST_SUITE_P(Tables, LineEndings,
                         ::testing::Values(LineEndingCase{"Lf", "a,b\n1,2\n3,4"},
                                           LineEndingCase{"LfFinal", "a,b\n1,2\n3,4\n"},
                                           LineEndingCase{"Cr", "a,b\r1,2\r3,4\r"},
                                           LineEndingCase{"Crlf", "a,b\r\n1,2\r\n3,4\r\n"},
                                           LineEndingCase{"Mixed", "a,b\r\n1,2\r3,4\n"},
                                           LineEndingCase{"ByteOrderMark", "\xEF\xBB\xBF"
                                                                           "a,b\n1,2\n3,4"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(CSVReaderTest, FieldsAreSplitAtEveryCommaAndNotTrimmed) {
    const auto rows = CSVReader::ReadHeaderDicList(Table("a,b,c\n1,, x "));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].at("a"), "1");
    EXPECT_EQ(rows[0].at("b"), "");
    EXPECT_EQ(rows[0].at("c"), " x ");
}

TEST(CSVReaderTest, ShortListRowKeepsOnlyItsLeadingColumns) {
    const auto rows = CSVReader::ReadHeaderDicList(Table("a,b,c\n1,2\n4,5,6"));
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].size(), 2U);
    // The missing column is absent, not empty, so code reading it with at() would throw; an empty
    // field, as in the test above, is present.
    EXPECT_FALSE(rows[0].contains("c"));
    EXPECT_EQ(rows[1].at("c"), "6");
}

TEST(CSVReaderTest, ListAndKeyedReadersLeaveBackslashNAlone) {
    // The doubled backslash in the source is one backslash and an n in the table, and these
    // readers return those two characters unchanged.
    EXPECT_EQ(CSVReader::ReadHeaderDicList(Table("a\nx\\ny"))[0].at("a"), "x\\ny");
    EXPECT_EQ(CSVReader::ReadCustomDic(Table("k,n,v\nK,N,x\\ny"), "k").at("K").at("v"), "x\\ny");
}

TEST(CSVReaderTest, KeyedRowsHoldOnlyTheColumnsFromTheThirdOn) {
    const auto rows =
        CSVReader::ReadCustomDic(Table("ItemType,name,dropProbability\nFood_Apple,Red Apple,35"), "ItemType");
    ASSERT_TRUE(rows.contains("Food_Apple"));
    const auto& row = rows.at("Food_Apple");
    // The first two columns are left out whatever their names, so neither the key nor the name is
    // found in the row.
    EXPECT_EQ(row.size(), 1U);
    EXPECT_EQ(row.at("dropProbability"), "35");
}

TEST(CSVReaderTest, KeyColumnIsTheLastOfEqualNamesOrElseTheFirst) {
    // Key in the third column: it is also part of the row map, the first two never are.
    const auto third = CSVReader::ReadCustomDic(Table("n,m,key,v\nN,M,K,V"), "key");
    ASSERT_TRUE(third.contains("K"));
    EXPECT_EQ(third.at("K").at("key"), "K");
    EXPECT_EQ(third.at("K").at("v"), "V");
    EXPECT_FALSE(third.at("K").contains("n"));

    // Both the first and the third column are called key; the row is filed under B, from the later
    // one.
    const auto twice = CSVReader::ReadCustomDic(Table("key,n,key\nA,N,B"), "key");
    EXPECT_TRUE(twice.contains("B"));
    EXPECT_FALSE(twice.contains("A"));

    // With no column of the requested name the first one serves as key, so a misspelt key name
    // raises no error here.
    const auto missing = CSVReader::ReadCustomDic(Table("id,n,v\nA,N,V"), "ItemType");
    EXPECT_TRUE(missing.contains("A"));
}

TEST(CSVReaderTest, FirstRowWithAKeyOrAliasWins) {
    const auto keyed = CSVReader::ReadCustomDic(Table("k,n,v\nA,N,first\nA,N,second"), "k");
    EXPECT_EQ(keyed.at("A").at("v"), "first");
    // The first data row settles an alias; a repeated one neither replaces it nor adds an entry.
    const auto alias = CSVReader::ReadAliasDic(Table("alias,eng\nA,first\nA,second"), "eng");
    EXPECT_EQ(alias.at("A"), "first");
    EXPECT_EQ(alias.size(), 1U);
}

TEST(CSVReaderTest, AliasReaderTurnsBackslashNIntoLineBreaks) {
    const auto texts = CSVReader::ReadAliasDic(Table("alias,eng\nK,first\\nsecond\\n"), "eng");
    EXPECT_EQ(texts.at("K"), "first\nsecond\n");
}

TEST(CSVReaderTest, AliasReaderFindsColumnsByName) {
    const TableFile file = Table("eng,alias,kor,kor\nhello,K,annyeong,second kor");
    EXPECT_EQ(CSVReader::ReadAliasDic(file, "eng").at("K"), "hello");
    // Two columns are called kor, and the later one supplies the text.
    EXPECT_EQ(CSVReader::ReadAliasDic(file, "kor").at("K"), "second kor");
    // A language the file lacks reads the first column's texts.
    EXPECT_EQ(CSVReader::ReadAliasDic(file, "de").at("K"), "hello");
}

TEST(CSVReaderTest, RowByAliasHoldsEveryColumn) {
    const TableFile file =
        Table("alias,eng,kor,eng\nX,x,y,z\nNAME,Eng\\nlish,Han,Second\nNAME,later,later,later");
    const auto row = CSVReader::ReadAliasByHeaderDic(file, "NAME");
    ASSERT_TRUE(row.has_value());
    // Four columns but three names: the repeated eng collapses into one entry.
    EXPECT_EQ(row->size(), 3U);
    EXPECT_EQ(row->at("alias"), "NAME");
    // Here the first of the equal columns wins, unlike in ReadAliasDic, and the written line break
    // is converted. The later row with the same alias is ignored.
    EXPECT_EQ(row->at("eng"), "Eng\nlish");
    EXPECT_EQ(row->at("kor"), "Han");
    EXPECT_FALSE(CSVReader::ReadAliasByHeaderDic(file, "MISSING").has_value());
}

TEST(CSVReaderTest, NumbersParseWholeFieldsWithADot) {
    EXPECT_EQ(CSVReader::ParseInteger("35"), 35);
    EXPECT_EQ(CSVReader::ParseInteger("-150"), -150);
    EXPECT_EQ(CSVReader::ParseDecimal("0.5"), 0.5F);
    EXPECT_EQ(CSVReader::ParseDecimal("15"), 15.0F);
    // Both parsers must use up the whole field, so blanks, trailing letters, a second dot or a
    // lone sign yield no value rather than a partial number.
    for (const char* bad : {"", " 3", "3 ", "3x", "1.5.2", "abc", "+"}) {
        EXPECT_FALSE(CSVReader::ParseDecimal(bad).has_value()) << bad;
        EXPECT_FALSE(CSVReader::ParseInteger(bad).has_value()) << bad;
    }
    EXPECT_FALSE(CSVReader::ParseInteger("1.5").has_value());
    // Common float parsers accept these words, so refusing them keeps non-finite values out of the
    // parsed numbers.
    EXPECT_FALSE(CSVReader::ParseDecimal("inf").has_value());
    EXPECT_FALSE(CSVReader::ParseDecimal("nan").has_value());
}

} // namespace
} // namespace moorwake::game
