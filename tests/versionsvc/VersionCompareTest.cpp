// The version comparison rule over well-formed, longer, shorter and malformed answers.
#include "versionsvc/VersionCompare.h"

#include <gtest/gtest.h>

#include <string>

namespace moorwake::versionsvc {
namespace {

// Checks the version decision at two levels: tables of CompareCase rows feed one parameterized
// test of CheckHasNewVersion, and a plain test covers Evaluate, which turns the same decision into
// an outcome. In each row newer is the expected result, true when the server's version is ahead of
// the app's. Parts are compared as numbers from the left, and the first difference decides. Text
// that is not a plain dotted number, on either side, yields false.
struct CompareCase {
    std::string app;
    std::string server;
    bool newer;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CompareCase. PrintToString quotes and escapes the strings, which keeps the NUL, newline and
// blank of the malformed rows visible in test output.
void PrintTo(const CompareCase& c, std::ostream* out) {
    *out << "app " << testing::PrintToString(c.app) << " server " << testing::PrintToString(c.server);
}

class CheckHasNewVersionTest : public testing::TestWithParam<CompareCase> {};

TEST_P(CheckHasNewVersionTest, Decides) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(CheckHasNewVersion(c.app, c.server), c.newer)
        << "app " << c.app << " server '" << c.server << "'";
}

// For 1.0.9 against 1.0.10 the last parts compare as 9 < 10, though as text "9" sorts after "10".
// For 1.0.5 against 1.0 the two shared parts tie and the app's extra 5 does not make the server
// newer. 18446744073709551615 is the largest unsigned 64-bit value and must still parse; the
// longer number among the malformed rows does not fit and is rejected.
INSTANTIATE_TEST_SUITE_P(
    Numeric, CheckHasNewVersionTest,
    testing::Values(CompareCase{"1.0.9", "1.0.10", true}, CompareCase{"1.1.0", "1.0.10", false},
                    CompareCase{"1.10.0", "1.2.0", false}, CompareCase{"1.9.9", "2.0", true},
                    CompareCase{"1.0.12", "1.0.12", false}, CompareCase{"2.0.0", "1.9.9", false},
                    CompareCase{"1.0.0", "01.0.1", true}, CompareCase{"1.0.5", "1.1", true},
                    CompareCase{"1.0.5", "1.0", false}, CompareCase{"1.0.0", "18446744073709551615", true}));

// The app lacking a part counts it as 0.
INSTANTIATE_TEST_SUITE_P(MoreServerParts, CheckHasNewVersionTest,
                         testing::Values(CompareCase{"1.0", "1.0.1", true},
                                         CompareCase{"1.0", "1.0.0", false},
                                         CompareCase{"1", "1.0.0.2", true},
                                         CompareCase{"1.1", "1.0.9", false}));

// Whatever a broken server says, it never keeps players out.
INSTANTIATE_TEST_SUITE_P(
    Malformed, CheckHasNewVersionTest,
    testing::Values(CompareCase{"1.0.0", "", false}, CompareCase{"1.0.0", "2..0", false},
                    CompareCase{"1.0.0", "2.", false}, CompareCase{"1.0.0", ".2", false},
                    CompareCase{"1.0.0", "+2.0", false}, CompareCase{"1.0.0", "-2", false},
                    CompareCase{"1.0.0", " 2.0", false}, CompareCase{"1.0.0", "2.0\n", false},
                    CompareCase{"1.0.0", "2.a", false}, CompareCase{"1.0.0", "0x2", false},
                    CompareCase{"1.0.0", "99999999999999999999999.0", false},
                    CompareCase{"1.0.0", std::string("2\0.0", 4), false}, CompareCase{"1.x", "2.0", false}));

TEST(EvaluateTest, ExactEqualityIsCurrentElseTheRuleDecides) {
    EXPECT_EQ(Evaluate("1.0.12", "1.0.12"), VersionCheckOutcome::Current);
    EXPECT_EQ(Evaluate("1.9.9", "2.0"), VersionCheckOutcome::NewerAvailable);
    // Current also covers an app ahead of the server: 10 > 2 in the second part.
    EXPECT_EQ(Evaluate("1.10.0", "1.2.0"), VersionCheckOutcome::Current);
    // The trailing blank defeats the equality check, and the numeric rule then rejects the answer
    // as malformed, which also ends as Current.
    EXPECT_EQ(Evaluate("1.0.0", "1.0.0 "), VersionCheckOutcome::Current);
    EXPECT_EQ(Evaluate("1.0.0", ""), VersionCheckOutcome::Current);
    // Not ordinally equal, so the numeric rule runs, and it finds nothing newer.
    EXPECT_EQ(Evaluate("1.0.0", "1.00.0"), VersionCheckOutcome::Current);
}

} // namespace
} // namespace moorwake::versionsvc
