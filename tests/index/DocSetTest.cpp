#include "DocSet.h"
#include "SearchFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

namespace quind {
namespace {

namespace fs = std::filesystem;
using test::WriteFile;

TEST(JoinPath, InsertsOneSeparatorUnlessPresentOrEmpty) {
    EXPECT_EQ(JoinPath("/docs/api/", "Search.txt"), "/docs/api/Search.txt");
    EXPECT_EQ(JoinPath("/docs/api", "Search.txt"), "/docs/api/Search.txt");
    EXPECT_EQ(JoinPath("", "Search.txt"), "Search.txt");
}

TEST(ProgramDir, IsTheDirectoryOfTheRunningProgram) {
    EXPECT_EQ(ProgramDir().back(), '/');
    // Ties the result to the file name of this test program, so renaming the binary breaks the
    // check.
    EXPECT_TRUE(fs::exists(ProgramDir() + "index_tests"));
}

void SetModificationTime(const std::string& path, std::time_t when) {
    utimbuf times{when, when};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

class Freshness : public testing::Test {
protected:
    void SetUp() override { dir_ = temp_.ApiDir("api"); }
    // The time is set after the write, because writing sets it to the present.
    void WriteIndexPage(std::time_t when) {
        WriteFile(dir_ + "index.html", "<html></html>");
        SetModificationTime(dir_ + "index.html", when);
    }
    void WriteSearchFile(std::time_t stamp) {
        WriteFile(dir_ + "Search.txt", test::SearchFileBytes({{"a", "a", "a.html"}}, stamp));
    }
    test::TempDir temp_;
    std::string dir_;
};

TEST_F(Freshness, NoSearchFileIsNotCurrent) {
    WriteIndexPage(1000);
    EXPECT_FALSE(SearchFileExists(dir_));
    EXPECT_FALSE(IsSearchFileCurrent(dir_));
}

// With no page to compare against, even a stamp as old as 5 is accepted.
TEST_F(Freshness, NoIndexPageCountsAsCurrent) {
    WriteSearchFile(5);
    EXPECT_FALSE(IndexPageExists(dir_));
    EXPECT_TRUE(IsSearchFileCurrent(dir_));
}

TEST_F(Freshness, StampEqualToIndexPageTimeIsCurrentWhateverTheContent) {
    WriteIndexPage(1700000000);
    WriteSearchFile(1700000000);
    EXPECT_TRUE(IndexPageExists(dir_)); // found as index.html
    EXPECT_EQ(IndexPageStamp(dir_), std::optional<std::time_t>(1700000000));
    EXPECT_TRUE(IsSearchFileCurrent(dir_));
    WriteFile(dir_ + "index.html", "<html>changed</html>");
    // Rewriting the page moved its time, so it is set back: the content now differs while the
    // stamps agree.
    SetModificationTime(dir_ + "index.html", 1700000000);
    EXPECT_TRUE(IsSearchFileCurrent(dir_));
}

TEST_F(Freshness, IndexPageWrittenAgainIsNotCurrent) {
    WriteIndexPage(1700000000);
    WriteSearchFile(1700000000);
    SetModificationTime(dir_ + "index.html", 1700000100);
    EXPECT_FALSE(IsSearchFileCurrent(dir_));
}

// The stamp matches the page in the first two lines, so only the length can reject them: 31 and 33
// bytes with the newline. The third ends after two bytes.
TEST_F(Freshness, HeaderNotExactlyThirtyTwoBytesIsNotCurrent) {
    WriteIndexPage(1700000000);
    for (const char* firstLine :
         {"1700000000@0@1                \n", "1700000000@0@1                  \n", "17"}) {
        WriteFile(dir_ + "Search.txt", firstLine);
        EXPECT_FALSE(IsSearchFileCurrent(dir_)) << firstLine;
    }
}

class IndexBuilder : public testing::Test {
protected:
    // Removing a file that does not exist is no error, so this also suits the test that installs
    // nothing.
    void TearDown() override { fs::remove(builder_); }
    void InstallStandIn(const std::string& script) {
        WriteFile(builder_, "#!/bin/sh\n" + script);
        fs::permissions(builder_, fs::perms::owner_all);
    }
    std::string builder_ = ProgramDir() + "BuildQuind";
    test::TempDir temp_;
    test::LoadingScope scope_;
};

TEST_F(IndexBuilder, MissingBuilderIsReported) {
    fs::remove(builder_);
    RunIndexBuilder(temp_.ApiDir("api"));
    EXPECT_EQ(scope_.messages, std::vector<std::string>{"Failed to run BuildQuind"});
}

TEST_F(IndexBuilder, DirectoryWithBlanksArrivesAsOneArgumentAndTheCallWaits) {
    std::string dir = temp_.ApiDir("my docs $(x) 'q'");
    InstallStandIn("sleep 0.2\nprintf '%s|%s|%s' \"$#\" \"$0\" \"$1\" > \"$1/args\"\n");
    RunIndexBuilder(dir);
    std::ifstream in(dir + "args");
    std::string args((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(args, "1|" + builder_ + "|" + dir);
    EXPECT_TRUE(scope_.messages.empty());
}

TEST(OpenProgramDocument, HandsTheDocumentBesideTheProgramToTheOpener) {
    std::string opened;
    auto previous = SetDocumentOpener([&](const std::string& path) { opened = path; });
    std::string doc = ProgramDir() + "Quindaloo.htm";
    WriteFile(doc, "<html></html>");
    OpenProgramDocument("Quindaloo.htm");
    fs::remove(doc);
    // The opener refers to the local `opened`, so it must not stay installed after the test
    // returns.
    SetDocumentOpener(previous);
    EXPECT_EQ(opened, doc);
}

} // namespace
} // namespace quind
