/*
 * Checks how the API list travels between its single-string form, with ';' after each directory,
 * and a vector of directories. Parsing and formatting are tested as plain functions, while
 * ReadApiList also changes the shared list that CurrentApiList returns.
 */
#include "ApiList.h"

#include <gtest/gtest.h>

namespace quind {
namespace {

struct SplitCase {
    std::string value;
    std::vector<std::string> directories;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

class ApiListSplitting : public testing::TestWithParam<SplitCase> {};

TEST_P(ApiListSplitting, SkipsEmptyPiecesAndKeepsOrder) {
    EXPECT_EQ(ParseApiList(GetParam().value).directories, GetParam().directories);
}

// The value with the embedded NUL needs its length, 4 + 1 + 4 = 9, because a plain literal would
// end at the NUL. Parsing stops there, so /b/ is lost.
INSTANTIATE_TEST_SUITE_P(Values, ApiListSplitting,
                         testing::Values(SplitCase{"/a/;;/b/;", {"/a/", "/b/"}}, SplitCase{";", {}},
                                         SplitCase{"", {}}, SplitCase{";/a/", {"/a/"}},
                                         SplitCase{"/docs/api/;/kit/doc/;", {"/docs/api/", "/kit/doc/"}},
                                         SplitCase{std::string("/a/;\0/b/;", 9), {"/a/"}},
                                         SplitCase{"/with blank/;", {"/with blank/"}}));

// Of /d0/ to /d24/ the last five are dropped, leaving /d19/ at the end.
TEST(ApiList, KeepsOnlyTheFirstTwentyDirectories) {
    std::string value;
    for (int i = 0; i < 25; ++i)
        value += "/d" + std::to_string(i) + "/;";
    auto list = ParseApiList(value);
    ASSERT_EQ(list.directories.size(), 20u);
    EXPECT_EQ(list.directories.back(), "/d19/");
}

TEST(ApiList, FormatsEachDirectoryFollowedBySeparator) {
    EXPECT_EQ(FormatApiList(ApiList{{"/a/", "/b/"}}), "/a/;/b/;");
    EXPECT_EQ(FormatApiList(ApiList{}), "");
}

// The successful read comes last, as the final check looks at the list it installed.
TEST(ApiList, MissingOrEmptyValueReadsAsNoList) {
    EXPECT_FALSE(ReadApiList(std::nullopt));
    EXPECT_FALSE(ReadApiList(";"));
    EXPECT_TRUE(ReadApiList("/a/;"));
    EXPECT_EQ(CurrentApiList().directories, std::vector<std::string>{"/a/"});
}

} // namespace
} // namespace quind
