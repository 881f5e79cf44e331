// The program's contract with its caller: one summary line or one message, the old index kept on
// every failure, and never a file the reader rejects.
#include "BuildSearchFile.h"
#include "BuilderTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace quind::build::test {
namespace {

namespace fs = std::filesystem;

// Deliberately not a valid index: it is compared as a whole, so that a single changed byte shows.
const std::string kOldIndex = "an old index that must survive\n";

// Looks only for names starting with ".Search.txt", which is how a leftover temporary file of the
// builder would show up. Other files in the folder do not matter, and Search.txt itself has no
// leading dot.
bool OnlySearchTxtBesidesFixture(const std::string& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(".Search.txt"))
            return false;
    return true;
}

TEST(BuildQuind, HelpDescribesTheProgram) {
    const ProgramRun run = RunBuildQuind({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: BuildQuind DIR"), std::string::npos) << run.out;
}

// A blank or '#' in the folder name must not split the argument or cut the path short. The folder
// is renamed after copying, and the index is then loaded back from the new place.
TEST(BuildQuind, PrintsOneSummaryLineForAFolderWithBlanksInItsName) {
    const TempDir temp;
    const std::string fixture = CopyFixture("jdk8", temp);
    const std::string dir = (temp.path() / "my docs #1").string();
    fs::rename(fixture, dir);
    const ProgramRun run = RunBuildQuind({dir}); // no trailing '/': the builder adds it
    ASSERT_EQ(run.status, 0) << run.err;
    // Position 0 means that the output begins with this text; the folder, which differs from run
    // to run, comes after it. The counts belong to the jdk8 fixture and change with it.
    EXPECT_EQ(run.out.find("BuildQuind: 9 names indexed under 23 keys from 5 pages in "), 0u) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
    EXPECT_TRUE(run.err.empty());
    EXPECT_TRUE(LoadedIndex(dir + "/").loaded());
}

// One way of calling the program wrongly. Status 2 stands for a wrong number of arguments, status
// 1 for a folder that cannot be indexed.
struct FailureCase {
    std::string name;
    std::vector<std::string> args; // "DIR" stands for a fresh folder holding an old Search.txt
    int status;
    std::string message;
};

// GoogleTest finds this by argument type and shows the case's name where it would otherwise dump
// the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildQuindFailure : public testing::TestWithParam<FailureCase> {};

// Every case gets the same folder, holding an old index, a page that is not Javadoc and a plain
// file, so one body can check them all. Besides status and message it checks that standard output
// stays empty and that neither the old index changes nor a temporary file remains.
TEST_P(BuildQuindFailure, SaysWhyOnStandardErrorAndKeepsTheOldIndex) {
    const TempDir temp;
    const std::string dir = (temp.path() / "set").string() + "/";
    WriteAll(dir + "Search.txt", kOldIndex);
    WriteAll(dir + "readme.html", "<html><body>Not Javadoc</body></html>");
    WriteAll(dir + "file.txt", "a file");
    std::vector<std::string> args;
    // Replaces the placeholder words by paths inside this run's temporary folder, which are
    // unknown when the cases are listed. Any other word is passed on as it is.
    for (const std::string& a : GetParam().args)
        args.push_back(a == "DIR"       ? dir
                       : a == "FILE"    ? dir + "file.txt"
                       : a == "MISSING" ? dir + "missing/"
                                        : a);
    const ProgramRun run = RunBuildQuind(args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(dir + "Search.txt"), kOldIndex);
    EXPECT_TRUE(OnlySearchTxtBesidesFixture(dir));
}

// The last argument names each test after its case; GoogleTest accepts only letters, digits and
// underscores there, so FailureCase::name has to keep to them.
INSTANTIATE_TEST_SUITE_P(Cases, BuildQuindFailure,
                         testing::Values(FailureCase{"NoArgument", {}, 2, "expected one argument"},
                                         FailureCase{
                                             "TwoArguments", {"DIR", "DIR"}, 2, "expected one argument"},
                                         FailureCase{"NoSuchFolder", {"MISSING"}, 1, "no such folder"},
                                         FailureCase{"AFileNotAFolder", {"FILE"}, 1, "no such folder"},
                                         FailureCase{"NothingLikeJavadoc", {"DIR"}, 1, "no Javadoc output"}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The limit of 8388608 bytes comes to about 119 bytes for each of the 70000 types. Fewer types or
// a shorter package name could bring the table under it, and the build would then succeed. The old
// index must be kept here too, although the pages themselves were read without trouble.
TEST(BuildQuind, OversizedTableWritesNothing) {
    const TempDir temp;
    const std::string dir = (temp.path() / "huge").string() + "/";
    WriteAll(dir + "Search.txt", kOldIndex);
    std::string html = "<html><body><dl>\n";
    const std::string package = "org.example.with.a.rather.long.package.name.for.every.type";
    std::string path = package;
    // Links use the package as a folder path, while the text of an entry keeps it with dots.
    std::replace(path.begin(), path.end(), '.', '/');
    for (int i = 0; i < 70000; ++i) {
        const std::string type = "Type" + std::to_string(i);
        html += "<dt><a href=\"" + path + "/" + type + ".html#member()\">member()</a> - Method in class " +
                package + ".<a href=\"" + path + "/" + type + ".html\">" + type + "</a></dt>\n";
    }
    WriteAll(dir + "index-all.html", html + "</dl></body></html>\n");
    const ProgramRun run = RunBuildQuind({dir});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("at most 8388608 bytes"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(dir + "Search.txt"), kOldIndex);
    EXPECT_TRUE(OnlySearchTxtBesidesFixture(dir));
}

// '@' separates the fields of the index, so a name containing one would be cut in the wrong place.
// Such an entry is skipped and counted in the summary, and the rest of the index has to load as
// usual.
TEST(BuildQuind, NamesWithAtSignsAreLeftOutAndTheFileStillLoads) {
    const TempDir temp;
    const std::string dir = CopyFixture("jdk11", temp);
    std::string html = ReadAll(dir + "index-all.html");
    const std::string odd =
        "<dt><span class=\"memberNameLink\"><a href=\"org/junit/runners/Suite.html#emptySuite()\">"
        "mail@host()</a></span> - Method in class org.junit.runners.<a href=\"org/junit/runners/"
        "Suite.html\">Suite</a></dt>\n";
    // Placed before the first entry, so that the regular entries after it show whether reading
    // goes on past the odd one.
    html.insert(html.find("<dt>"), odd);
    WriteAll(dir + "index-all.html", html);
    const ProgramRun run = RunBuildQuind({dir});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("(1 entries left out"), std::string::npos) << run.out;
    const LoadedIndex index(dir);
    ASSERT_TRUE(index.loaded());
    EXPECT_TRUE(index.Hits("mail@host").empty());
    // The part before the '@' must not turn up as a key of its own either.
    EXPECT_TRUE(index.Hits("mail").empty());
    for (const Record& r : ReadRecords(ReadAll(dir + "Search.txt")))
        EXPECT_EQ(r.key.find('@'), std::string::npos);
}

// Takes away read permission from the folder, then the index folder, then a single page, one at a
// time. Each must end in a "cannot read" message, not in an index that silently lacks some names.
TEST(BuildQuind, UnreadableFoldersAndPagesFailAndKeepTheOldIndex) {
    const TempDir temp;
    const std::string dir = CopyFixture("jdk8", temp);
    WriteAll(dir + "Search.txt", kOldIndex);
    std::vector<std::string> launcher;
    if (::geteuid() == 0) {
        // Permissions do not bind root: the build runs as nobody over files nobody owns.
        if (!fs::exists("/usr/bin/setpriv"))
            GTEST_SKIP() << "running as root without setpriv";
        launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        // Lets the other user pass through the temporary folder to reach the set, without being
        // able to list it.
        fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
        // The iterator above yields what lies inside the folder but not the folder itself.
        ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    }
    for (const std::string& path : {dir, dir + "index-files", dir + "index-files/index-2.html"}) {
        const fs::perms before = fs::status(path).permissions();
        // Without read permission a folder can still be entered but not listed, and a file cannot
        // be opened for reading. The builder may still write to the folder, so the failure can
        // only come from reading.
        fs::permissions(path, fs::perms::owner_write | fs::perms::owner_exec);
        const ProgramRun run = RunBuildQuind({dir}, launcher);
        // Restored before any check, so that the next round has just one unreadable path and the
        // temporary folder can be removed at the end.
        fs::permissions(path, before);
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_NE(run.err.find("cannot read"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(ReadAll(dir + "Search.txt"), kOldIndex);
    }
}

// Reads from disk but fails on one page, as an unreadable file does.
class FailingDocFiles final : public DocFiles {
public:
    FailingDocFiles(const std::string& root, std::string failing)
        : disk_(root), failing_(std::move(failing)) {}
    bool Read(const std::string& path, std::string& out, std::string& error) override {
        // Paths are compared as the builder passes them, relative to the root, so failing_ has to
        // be written the same way.
        if (path == failing_) {
            error = "cannot read " + path + ": Permission denied";
            return false;
        }
        return disk_.Read(path, out, error);
    }
    // Still answers for the failing page as the disk does: the page exists and merely cannot be
    // read, which must not be mistaken for a page that is absent.
    bool IsFile(const std::string& path) override { return disk_.IsFile(path); }
    std::uint64_t Size(const std::string& path) override { return disk_.Size(path); }
    bool IsFolder(const std::string& path) override { return disk_.IsFolder(path); }
    bool List(const std::string& folder, std::vector<std::string>& names, std::string& error) override {
        return disk_.List(folder, names, error);
    }

private:
    DiskDocFiles disk_;
    std::string failing_;
};

// Stops writing after a number of bytes, as a full disk or a killed build does.
class FailingWriter final : public SearchFileWriter {
public:
    explicit FailingWriter(std::size_t budget) : budget_(budget) {}

protected:
    bool WriteBytes(int fd, const char* data, std::size_t size) override {
        // With a budget of 100, a block of 60 passes and leaves 40; a following block of 50 then
        // writes 40 bytes and reports failure. The partial write matters, because the temporary
        // file must really hold the start of an index when the build gives up.
        if (size > budget_) {
            SearchFileWriter::WriteBytes(fd, data, budget_);
            return false;
        }
        budget_ -= size;
        return SearchFileWriter::WriteBytes(fd, data, size);
    }

private:
    // Bytes that may still be written; successful blocks reduce it.
    std::size_t budget_;
};

// Covers an index page, the package list, a script index and the page of a single class, each in a
// fresh copy of its fixture. The message must name the file that failed, so that the caller knows
// which one to look at.
TEST(BuildSearchFile, AnUnreadablePageFailsTheBuildAndKeepsTheOldIndex) {
    const std::vector<std::pair<std::string, std::string>> cases{{"jdk8", "index-files/index-4.html"},
                                                                 {"jdk8", "package-list"},
                                                                 {"jdk17", "member-search-index.js"},
                                                                 {"noindex8", "com/dd/plist/NSSet.html"}};
    for (const auto& [fixture, failing] : cases) {
        const TempDir temp;
        const std::string dir = CopyFixture(fixture, temp);
        WriteAll(dir + "Search.txt", kOldIndex);
        FailingDocFiles files(dir, failing);
        SearchFileWriter writer;
        BuildSummary summary;
        std::string error;
        EXPECT_FALSE(BuildSearchFile(dir, files, writer, summary, error)) << failing;
        EXPECT_NE(error.find(failing), std::string::npos) << error;
        EXPECT_EQ(ReadAll(dir + "Search.txt"), kOldIndex);
    }
}

// The old index must not be opened for writing before the new one is complete, or these first 100
// bytes would already have destroyed it.
TEST(BuildSearchFile, AnInterruptedWriteKeepsTheOldIndexAndLeavesNoTemporaryFile) {
    const TempDir temp;
    const std::string dir = CopyFixture("jdk17", temp);
    WriteAll(dir + "Search.txt", kOldIndex);
    DiskDocFiles files(dir);
    FailingWriter writer(100);
    BuildSummary summary;
    std::string error;
    EXPECT_FALSE(BuildSearchFile(dir, files, writer, summary, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(dir + "Search.txt"), kOldIndex);
    EXPECT_TRUE(OnlySearchTxtBesidesFixture(dir));
}

// Entries must be found however far into a page they lie, including those that cross from one
// stretch of reading to the next. A lost or doubled entry shows in the count of names.
TEST(BuildSearchFile, AnIndexPageOfManyMegabytesIsReadWhole) {
    const TempDir temp;
    const std::string dir = (temp.path() / "big").string() + "/";
    // The first description alone runs far past where the first stretch ends.
    std::string html = "<html><body><dl>\n<dt><a href=\"p/Long.html\">Long</a> - Class in p</dt><dd>" +
                       std::string(1300 * 1024, 'y') + "</dd>\n";
    constexpr int kTypes = 9000;
    for (int i = 0; i < kTypes; ++i) {
        const std::string type = "Type" + std::to_string(i);
        // Descriptions of 0 to 996 bytes keep the entries from falling at regular distances, so
        // that the ends of stretches hit them at different places. They add up to 4468905 bytes,
        // which alone exceeds the 4194304 asserted below.
        html += "<dt><a href=\"p/" + type + ".html\">" + type + "</a> - Class in p</dt><dd>" +
                std::string(static_cast<std::size_t>(i % 997), 'x') + "</dd>\n";
    }
    WriteAll(dir + "index-all.html", html + "</dl></body></html>\n");
    ASSERT_GT(html.size(), 4u << 20);
    DiskDocFiles files(dir);
    SearchFileWriter writer;
    BuildSummary summary;
    std::string error;
    ASSERT_TRUE(BuildSearchFile(dir, files, writer, summary, error)) << error;
    // The 9000 generated types and the one called Long.
    EXPECT_EQ(summary.names, static_cast<std::size_t>(kTypes) + 1);
    EXPECT_EQ(summary.pages, 1u);
}

// The counterpart of the failing builds: only here may the old text disappear. The result must
// load, leave no temporary file beside it and be readable by other users.
TEST(BuildSearchFile, ReplacesTheOldIndexWhenItSucceeds) {
    const TempDir temp;
    const std::string dir = CopyFixture("jdk17", temp);
    WriteAll(dir + "Search.txt", kOldIndex);
    DiskDocFiles files(dir);
    SearchFileWriter writer;
    BuildSummary summary;
    std::string error;
    ASSERT_TRUE(BuildSearchFile(dir, files, writer, summary, error)) << error;
    // Both counts describe the jdk17 fixture and have to be adjusted when its pages change.
    EXPECT_EQ(summary.names, 14u);
    EXPECT_EQ(summary.pages, 9u);
    EXPECT_TRUE(LoadedIndex(dir).loaded());
    EXPECT_TRUE(OnlySearchTxtBesidesFixture(dir));
    const auto mode = fs::status(dir + "Search.txt").permissions();
    EXPECT_NE(mode & fs::perms::others_read, fs::perms::none); // not the 0600 of a temporary file
}

} // namespace
} // namespace quind::build::test
