/*
 * Runs the real command-line program on small indexes in a temporary directory and checks its exit
 * status and both output streams. The fixture writes the index and settings files, and its Run
 * method points the program at that settings directory, so the user's own settings play no part.
 * The tests expect 0 for a hit or for help, 1 for no hit and 2 for bad usage, no usable index or
 * failed output. A parameterised suite reuses the fixture for the usage errors.
 */
#include "FindQuindRun.h"
#include "SearchFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quind {
namespace {

using test::FixtureEntry;

class FindQuind_ : public testing::Test {
protected:
    // The returned directory ends with a slash, so the file name is appended directly and the
    // tests can compare it with the third output column as it is.
    std::string AddIndex(const std::string& name, std::vector<FixtureEntry> entries) {
        std::string dir = temp_.ApiDir(name);
        test::WriteFile(dir + "Search.txt", test::SearchFileBytes(std::move(entries)));
        return dir;
    }
    // APIS is the whole stored list in one quoted string, with ';' between directories. Calling
    // this is optional: without it there is no settings file at all.
    void WriteSettings(const std::string& apis) {
        std::filesystem::create_directories(ConfigHome() / "Tessal");
        test::WriteFile(ConfigHome() / "Tessal" / "Quind.conf", "[General]\nAPIs=\"" + apis + "\"\n");
    }
    std::filesystem::path ConfigHome() const { return temp_.path() / "config"; }
    test::FindQuindResult Run(const std::vector<std::string>& arguments) {
        return test::RunFindQuind(arguments, ConfigHome(), temp_.path());
    }

    test::TempDir temp_;
};

TEST_F(FindQuind_, PrintsEveryRowInLookupOrderAndExitsZero) {
    std::string grid = AddIndex("grid", {{"Size", "Size - class", "pkg/Size.html"}});
    std::string box = AddIndex("box", {{"size", "size()", "pkg/Box.html#size()"},
                                       {"size", "size()", "pkg/List.html#size()"},
                                       {"SIZE", "size(int)", "pkg/Grid.html#size(int)"},
                                       {"sizes", "sizes", "pkg/Sizes.html"}});
    // Box comes first because the command line names it first, although grid was made earlier.
    // Within an index the file order stays. Case is ignored, but the whole key must match, so
    // "sizes" is left out.
    auto result = Run({"--api", box, "--api", grid, "sIzE"});
    EXPECT_EQ(result.status, 0);
    // Two rows would both read "size()", so each gets a name from its page: pkg/Box.html gives Box
    // and pkg/List.html gives List. "size(int)" is already distinct and stays as it is.
    EXPECT_EQ(result.out, "size() >> Box\tpkg/Box.html#size()\t" + box + "\n" +
                              "size() >> List\tpkg/List.html#size()\t" + box + "\n" +
                              "size(int)\tpkg/Grid.html#size(int)\t" + box + "\n" +
                              "Size - class\tpkg/Size.html\t" + grid + "\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(FindQuind_, WithoutApiOptionsReadsTheSettingsFile) {
    std::string one = AddIndex("one", {{"Widget", "Widget", "a/Widget.html"}});
    std::string two = AddIndex("two", {{"widget", "widget", "b/widget.html"}});
    // The empty entries made by ";;" and the last ';' must be skipped without a message, and the
    // stored order decides the order of the rows.
    WriteSettings(two + ";;" + one + ";");
    auto fromSettings = Run({"Widget"});
    EXPECT_EQ(fromSettings.status, 0);
    EXPECT_EQ(fromSettings.out, "widget\tb/widget.html\t" + two + "\nWidget\ta/Widget.html\t" + one + "\n");

    // The command line's list replaces the stored one.
    auto fromOption = Run({"--api", one, "Widget"});
    EXPECT_EQ(fromOption.out, "Widget\ta/Widget.html\t" + one + "\n");
}

TEST_F(FindQuind_, NoHitSaysSoOnStandardErrorAndExitsOne) {
    // "Widgets" starts with the word looked up, which is not enough for a hit.
    std::string dir = AddIndex("api", {{"Widgets", "Widgets", "Widgets.html"}});
    auto result = Run({"--api", dir, "Widget"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "No help for Widget\n");
}

TEST_F(FindQuind_, LoadingMessagesGoToStandardErrorAndTheOtherIndexesAreSearched) {
    std::string missing = temp_.ApiDir("missing");
    std::string corrupt = temp_.ApiDir("corrupt");
    // The table size in this header is 8388609, one more than the 8388608 bytes allowed, so the
    // file is refused as corrupt.
    test::WriteFile(corrupt + "Search.txt", "0@1@8388609                    \n");
    std::string good = AddIndex("good", {{"Widget", "Widget", "Widget.html"}});
    auto result = Run({"--api", missing, "--api", corrupt, "--api", good, "Widget"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Widget\tWidget.html\t" + good + "\n");
    // The directories already end with a slash and the message adds another, hence the double
    // slash in the real text. One good index is enough for status 0.
    EXPECT_EQ(result.err, "Failed to open " + missing + "/Search.txt\nFile " + corrupt +
                              "/Search.txt corrupt. Regenerate it\n");
}

TEST_F(FindQuind_, EachLoadingMessageStaysOnOneLine) {
    std::string missing = temp_.ApiDir("two\nlines");
    std::string good = AddIndex("good", {{"Widget", "Widget", "Widget.html"}});
    auto result = Run({"--api", missing, "--api", good, "Widget"});
    EXPECT_EQ(result.status, 0);
    // The line break in the directory name is shown as a space, so a script can read one message
    // per line.
    EXPECT_EQ(result.err, "Failed to open " + temp_.path().string() + "/two lines//Search.txt\n");
}

TEST_F(FindQuind_, ResultsThatCannotBeWrittenAreAFailure) {
    std::string dir = AddIndex("api", {{"Widget", "Widget", "Widget.html"}});
    // /dev/full opens normally but fails writes as a full disk would. Output is often buffered, so
    // the error may appear only when it is flushed, and the program must still notice it before it
    // exits.
    auto result = test::RunFindQuind({"--api", dir, "Widget"}, ConfigHome(), temp_.path(), "/dev/full");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("cannot write the results"), std::string::npos) << result.err;
}

TEST_F(FindQuind_, DirectoryWithoutTrailingSlashGetsOne) {
    std::string dir = AddIndex("api", {{"Widget", "Widget", "Widget.html"}});
    dir.pop_back();
    // This also covers the form with '=', where option and directory are one argument.
    auto result = Run({"--api=" + dir, "Widget"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Widget\tWidget.html\t" + dir + "/\n");
}

TEST_F(FindQuind_, HelpDescribesUsageAndExitStatuses) {
    auto result = Run({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("Usage: FindQuind [--api DIR]... WORD"), std::string::npos);
    EXPECT_NE(result.out.find("No help for WORD"), std::string::npos);
    EXPECT_NE(result.out.find("Tessal/Quind.conf"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

struct UsageCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    std::vector<std::string> arguments; // "API" stands for a directory with a good index
    const char* settings;               // the stored APIs value, or nullptr for no settings file
    const char* explanation;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages. Without it the
// struct would be shown as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class FindQuindUsage_ : public FindQuind_, public testing::WithParamInterface<UsageCase> {};

TEST_P(FindQuindUsage_, ExplainsOnStandardErrorAndExitsTwo) {
    std::string good = AddIndex("good", {{"Widget", "Widget", "Widget.html"}});
    const UsageCase& c = GetParam();
    if (c.settings)
        WriteSettings(c.settings);
    // A copy, because the parameter is const and was built before the temporary directory existed.
    // The placeholder can be replaced only now.
    std::vector<std::string> arguments = c.arguments;
    for (auto& a : arguments) {
        if (a == "API")
            a = good;
    }
    auto result = Run(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.explanation), std::string::npos) << result.err;
}

std::vector<std::string> TooManyApis() {
    std::vector<std::string> arguments;
    // 21 pairs are one more than the limit of 20. With the word at the end this makes 43
    // arguments.
    for (int i = 0; i < 21; ++i)
        arguments.insert(arguments.end(), {"--api", "API"});
    arguments.push_back("Widget");
    return arguments;
}

// The explanations are parts of the expected text, not whole messages. The last case spans two
// lines, which also fixes their order: first the index that failed, then the conclusion.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindQuindUsage_,
    testing::Values(UsageCase{"NoArguments", {}, nullptr, "no word to look up"},
                    UsageCase{"EmptyWord", {"--api", "API", ""}, nullptr, "empty"},
                    UsageCase{"TwoWords", {"--api", "API", "Widget", "Gadget"}, nullptr, "Gadget"},
                    UsageCase{"UnknownOption", {"--apis", "API", "Widget"}, nullptr, "unknown option"},
                    UsageCase{"ApiWithoutDirectory", {"Widget", "--api"}, nullptr, "--api needs"},
                    UsageCase{"ApiHoldingSemicolon", {"--api", "/a;/b", "Widget"}, nullptr, "';'"},
                    UsageCase{"MoreThanTwentyApis", TooManyApis(), nullptr, "at most 20"},
                    UsageCase{"NoSettingsFile", {"Widget"}, nullptr, "no API directories"},
                    UsageCase{"SettingsNameNoDirectory", {"Widget"}, ";", "no API directories"},
                    UsageCase{"NoIndexLoads",
                              {"--api", "/nonexistent/quind/", "Widget"},
                              nullptr,
                              "Failed to open /nonexistent/quind//Search.txt\nFindQuind: no search index"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quind
