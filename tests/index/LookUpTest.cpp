/*
 * Checks what LookUp returns for a word once search files are loaded: which rows match, their
 * order, and the page names added to rows that look alike. A test calls AddIndex for each
 * directory it wants, then Load, and then LookUp, whose rows hold display text, URL and directory
 * separated by tabs. Displays cuts the rows down to the display text where the rest does not
 * matter. AddIndex must come before Load, because it only writes the file and extends the
 * directory list.
 */
#include "LookUp.h"
#include "SearchFile.h"
#include "SearchFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quind {
namespace {

using test::FixtureEntry;

class LookUp_ : public testing::Test {
protected:
    std::string AddIndex(const std::string& name, std::vector<FixtureEntry> entries) {
        std::string dir = temp_.ApiDir(name);
        test::WriteFile(dir + "Search.txt", test::SearchFileBytes(std::move(entries)));
        // The list has no value until the first call, hence value_or. Directories are appended, so
        // the order of the calls is the order of the indexes in the results.
        scope_.apis = scope_.apis.value_or("") + dir + ";";
        return dir;
    }
    // A failed ASSERT leaves just this function, and the test goes on to its own checks. The
    // messages are checked so that a badly built fixture file shows up here and not as a missing
    // row.
    void Load() {
        ASSERT_TRUE(LoadSearchFiles());
        ASSERT_TRUE(scope_.messages.empty());
    }
    static std::vector<std::string> Displays(const LookupResults& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows)
            out.push_back(SplitResultRow(row).display);
        return out;
    }

    test::TempDir temp_;
    test::LoadingScope scope_;
};

TEST_F(LookUp_, RowsHoldDisplayUrlAndDirectory) {
    std::string dir = AddIndex("api", {{"Widget", "Widget - class", "pkg/Widget.html"}});
    Load();
    EXPECT_EQ(LookUp("Widget"), LookupResults{"Widget - class\tpkg/Widget.html\t" + dir});
}

TEST_F(LookUp_, IgnoresLetterCaseOfWordAndKeys) {
    // The first two keys differ in case alone, so both must be found, in the order given here.
    // "Widgets" merely starts with the word and must stay out.
    AddIndex("api", {{"Widget", "W1", "a.html"}, {"widget", "W2", "b.html"}, {"Widgets", "W3", "c.html"}});
    Load();
    EXPECT_EQ(Displays(LookUp("WIDGET")), (std::vector<std::string>{"W1", "W2"}));
}

TEST_F(LookUp_, RunsAtBothEndsOfTheTableAreFoundWhole) {
    // The matching runs are the first two and the last two of five entries, so a search that
    // widens a hit to its neighbours must stop at the table's edges.
    AddIndex("api", {{"aa", "a1", "p/A.html"},
                     {"AA", "a2", "p/B.html"},
                     {"mm", "m", "p/M.html"},
                     {"zz", "z1", "p/Y.html"},
                     {"ZZ", "z2", "p/Z.html"}});
    Load();
    EXPECT_EQ(Displays(LookUp("aa")), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(Displays(LookUp("zZ")), (std::vector<std::string>{"z1", "z2"}));
}

TEST_F(LookUp_, PrefixOfKeysAndUnknownWordsFindNothing) {
    AddIndex("api", {{"Widget", "W", "a.html"}, {"_x", "x", "x.html"}});
    Load();
    EXPECT_TRUE(LookUp("Widg").empty());
    EXPECT_TRUE(LookUp("Widgets").empty());
    EXPECT_TRUE(LookUp("").empty());
    EXPECT_EQ(LookUp("_X").size(), 1u);
}

TEST_F(LookUp_, RowsOfTheFirstIndexComeFirstAndTwinsAcrossIndexesAreNotMarked) {
    std::string a = AddIndex("a", {{"size", "size()", "pkg/Box.html#size()"}});
    std::string b = AddIndex("b", {{"size", "size()", "pkg/List.html#size()"}});
    Load();
    // The display texts are equal and the rows adjacent, yet neither gets a page name: twins are
    // marked within one index, not across two.
    EXPECT_EQ(LookUp("size"),
              (LookupResults{"size()\tpkg/Box.html#size()\t" + a, "size()\tpkg/List.html#size()\t" + b}));
}

struct MarkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> hits; // display, url
    std::vector<std::string> displays;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class LookAlikeMarking : public LookUp_, public testing::WithParamInterface<MarkCase> {};

TEST_P(LookAlikeMarking, AppendsPageNamesToAdjacentTwins) {
    std::vector<FixtureEntry> entries;
    // The entries share one key and the fixture's sort is stable, so the hits come back in the
    // order listed in the case.
    for (const auto& [display, url] : GetParam().hits)
        entries.push_back({"k", display, url});
    AddIndex("api", entries);
    Load();
    EXPECT_EQ(Displays(LookUp("k")), GetParam().displays);
}

// A twin gets " >> " and the part of its URL between the last slash and ".html", so
// "pkg/Box.html#size()" gives "Box". Without a slash or without ".html" the whole URL is used. In
// SlashInFragment the last slash of "p/A.html#x/y" comes after ".html", which leaves an empty
// name. Equal texts with another row between them, or texts differing in case, are not twins.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookAlikeMarking,
    testing::Values(
        MarkCase{"Example",
                 {{"size()", "pkg/Box.html#size()"},
                  {"size()", "pkg/List.html#size()"},
                  {"size(int)", "pkg/Grid.html#size(int)"}},
                 {"size() >> Box", "size() >> List", "size(int)"}},
        MarkCase{"TwinsApart", {{"a", "p/A.html"}, {"b", "p/B.html"}, {"a", "p/C.html"}}, {"a", "b", "a"}},
        MarkCase{"RunOfThree",
                 {{"a", "p/A.html"}, {"a", "p/B.html"}, {"a", "p/C.html"}},
                 {"a >> A", "a >> B", "a >> C"}},
        MarkCase{"CaseDiffers", {{"a", "p/A.html"}, {"A", "p/B.html"}}, {"a", "A"}},
        MarkCase{
            "UrlWithoutSlash", {{"a", "Widget.html"}, {"a", "p/B.html"}}, {"a >> Widget.html", "a >> B"}},
        MarkCase{"UrlWithoutHtml",
                 {{"a", "pkg/Widget.htm"}, {"a", "p/B.html"}},
                 {"a >> pkg/Widget.htm", "a >> B"}},
        MarkCase{"SlashInFragment", {{"a", "p/A.html#x/y"}, {"a", "p/B.html"}}, {"a >> ", "a >> B"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookUp_, NothingLoadedFindsNothing) {
    EXPECT_TRUE(LookUp("anything").empty());
}

TEST_F(LookUp_, RecordCutShortAfterLoadingIsLeftOut) {
    std::string dir = AddIndex("api", {{"k", "first", "a.html"}, {"k", "second", "b.html"}});
    Load();
    auto file = std::filesystem::path(dir) / "Search.txt";
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 3);
    EXPECT_EQ(Displays(LookUp("k")), std::vector<std::string>{"first"});
}

TEST(SplitResultRow, SplitsAtFirstAndLastTab) {
    auto fields = SplitResultRow("d\tpkg/A.html#x\t/docs/api/");
    EXPECT_EQ(fields.display, "d");
    EXPECT_EQ(fields.url, "pkg/A.html#x");
    EXPECT_EQ(fields.directory, "/docs/api/");
}

} // namespace
} // namespace quind
