/*
 * Checks which directories' Search.txt files LoadSearchFiles takes into its table, and what it
 * reports about those it leaves out. A test writes files into temporary directories, puts the
 * directory list into scope_.apis, calls LoadSearchFiles, then looks at the loaded table and at
 * the messages scope_ recorded. Many files are put together by hand, since the sizes, offsets and
 * lengths inside them are what is under test. Damaged files run through CorruptSearchFile, which
 * expects exactly one message and no loaded file.
 */
#include "SearchFile.h"
#include "SearchFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quind {
namespace {

using test::FixtureEntry;
using test::SearchFileBytes;
using test::WriteFile;

// The first line must fill 32 bytes: 31 padded with blanks, then the line feed. Offsets count from
// the start of the file, so the table begins at byte 32.
std::string HeaderLine(const std::string& text) {
    std::string line = text;
    line.resize(31, ' ');
    return line + "\n";
}

class LoadSearchFiles_ : public testing::Test {
protected:
    // Loads one directory holding BYTES as its Search.txt; returns whether it joined the table.
    bool LoadsWith(const std::string& bytes) {
        dir_ = temp_.ApiDir("api");
        WriteFile(dir_ + "Search.txt", bytes);
        scope_.apis = dir_ + ";";
        // True means that the list named a directory to try, not that its file was good: the
        // corrupt cases pass through here too, and the count below tells them apart.
        EXPECT_TRUE(LoadSearchFiles());
        return LoadedSearchFileCount() == 1;
    }
    std::string CorruptMessage() const { return "File " + dir_ + "/Search.txt corrupt. Regenerate it"; }

    test::TempDir temp_;
    // Declared after temp_ so that it is destroyed first: the search files are closed before their
    // directory is removed.
    test::LoadingScope scope_;
    std::string dir_;
};

TEST_F(LoadSearchFiles_, AcceptsWellFormedFile) {
    EXPECT_TRUE(LoadsWith(SearchFileBytes({{"Widget", "Widget - class", "pkg/Widget.html"}})));
    EXPECT_TRUE(scope_.messages.empty());
    EXPECT_EQ(LoadedSearchFiles()[0].count(), 1);
    EXPECT_EQ(LoadedSearchFiles()[0].directory(), dir_);
}

TEST_F(LoadSearchFiles_, CountZeroLoadsAndFindsNothing) {
    // A table size of zero counts as corrupt, so a file without entries still needs some table
    // bytes. With a count of 0 these six are not an entry.
    std::string table = "x@0@1\n";
    EXPECT_TRUE(LoadsWith(HeaderLine("0@0@" + std::to_string(table.size())) + table));
    EXPECT_EQ(LoadedSearchFiles()[0].count(), 0);
}

TEST_F(LoadSearchFiles_, AcceptsCarriageReturnsBeforeLineFeeds) {
    std::string record = "k@d@u.html\r\n";
    // The carriage return counts towards the table's size: this entry is 9 bytes long, so the
    // record starts at 32 + 9 = 41.
    std::string entry = "k@41@12\r\n";
    std::string header = "0@1@" + std::to_string(entry.size());
    // 30 bytes and the two line-end bytes again make a first line of 32.
    header.resize(30, ' ');
    EXPECT_TRUE(LoadsWith(header + "\r\n" + entry + record));
}

struct CorruptCase {
    const char* name;
    std::string bytes;
};

std::vector<CorruptCase> CorruptCases() {
    std::string record = "k@d@u.html\r\n"; // 12 bytes
    auto entry = [](const std::string& text) { return text + "\n"; };
    std::string goodEntry = entry("k@40@12"); // the record follows this 8-byte table
    // The well-formed file behind these cases is the header "0@1@8", an 8-byte entry and a 12-byte
    // record at 32 + 8 = 40. A case that changes the table's length has to move the offset too:
    // ZeroLength has a 7-byte table, hence 39, so that the length alone is wrong.
    // RecordLongerThanBuffer adds filler so that 2001 bytes from offset 42 really are in the file,
    // and the rejection comes from the length and not from the file's end.
    return {
        {"FirstLineOf31Bytes", std::string("0@1@8") + std::string(25, ' ') + "\n" + goodEntry + record},
        {"FirstLineOf33Bytes", std::string("0@1@8") + std::string(27, ' ') + "\n" + goodEntry + record},
        {"ShorterThanHeader", "0@1@8\n"},
        {"SizeZero", HeaderLine("0@1@0") + goodEntry + record},
        {"SizeAboveEightMiB", HeaderLine("0@1@8388609") + goodEntry + record},
        {"SizeMissing", HeaderLine("0@1") + goodEntry + record},
        {"SizeOverflowing", HeaderLine("0@1@99999999999") + goodEntry + record},
        {"TableShorterThanSize", HeaderLine("0@1@100") + goodEntry},
        {"NegativeCount", HeaderLine("0@-1@8") + goodEntry + record},
        {"FewerEntriesThanCount", HeaderLine("0@2@8") + goodEntry + record},
        {"EmptyKey", HeaderLine("0@1@7") + entry("@44@12") + record},
        {"OffsetBeyondFile", HeaderLine("0@1@9") + entry("k@900@12") + record},
        {"NegativeOffset", HeaderLine("0@1@8") + entry("k@-1@12") + record},
        {"RecordLongerThanBuffer",
         HeaderLine("0@1@10") + entry("k@42@2001") + record + std::string(2001, 'x')},
        {"ZeroLength", HeaderLine("0@1@7") + entry("k@39@0") + record},
        {"KeysOutOfOrder", HeaderLine("0@2@16") + entry("b@48@12") + entry("a@48@12") + record},
    };
}

// GoogleTest finds this through the namespace of CorruptCase and shows the name in failures
// instead of the raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class CorruptSearchFile : public LoadSearchFiles_, public testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptSearchFile, IsReportedAndLeftOut) {
    EXPECT_FALSE(LoadsWith(GetParam().bytes));
    // CorruptMessage uses dir_, which LoadsWith sets, so it can be built only after the load.
    EXPECT_EQ(scope_.messages, std::vector<std::string>{CorruptMessage()});
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptSearchFile, testing::ValuesIn(CorruptCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadSearchFiles_, TableOfExactlyEightMiBIsAccepted) {
    // One entry line padded with leading zeros in its offset to fill the table exactly.
    std::string record = "k@d@u.html\r\n";
    std::string lengthPart = "@12\n";
    long long offset = 32 + kMaxTableSize;
    std::string offsetText = std::to_string(offset);
    // The entry is "k@" (2 bytes), the zeros, the offset 8388640 (7 digits) and "@12\n" (4 bytes),
    // so 8388608 - 13 = 8388595 zeros fill the table. One byte more is the SizeAboveEightMiB case.
    std::size_t zeros = kMaxTableSize - (2 + offsetText.size() + lengthPart.size());
    std::string entry = "k@" + std::string(zeros, '0') + offsetText + lengthPart;
    ASSERT_EQ(entry.size(), static_cast<std::size_t>(kMaxTableSize));
    EXPECT_TRUE(LoadsWith(HeaderLine("0@1@8388608") + entry + record));
    EXPECT_TRUE(scope_.messages.empty());
}

TEST_F(LoadSearchFiles_, MissingFileNamesThePathWithDoubledSeparatorAndOthersStillLoad) {
    std::string missing = temp_.ApiDir("missing");
    std::string good = temp_.ApiDir("good");
    WriteFile(good + "Search.txt", SearchFileBytes({{"a", "a", "a.html"}}));
    scope_.apis = missing + ";" + good + ";";
    EXPECT_TRUE(LoadSearchFiles());
    EXPECT_EQ(scope_.messages, std::vector<std::string>{"Failed to open " + missing + "/Search.txt"});
    ASSERT_EQ(LoadedSearchFileCount(), 1);
    EXPECT_EQ(LoadedSearchFiles()[0].directory(), good);
}

TEST_F(LoadSearchFiles_, OneMessagePerBadDirectoryInListOrder) {
    std::string a = temp_.ApiDir("a"), b = temp_.ApiDir("b"), c = temp_.ApiDir("c");
    // Seven bytes are too few for the first line, so a is corrupt, while b has no Search.txt at
    // all. The messages keep the list's order although the two failures differ in kind.
    WriteFile(a + "Search.txt", "garbage");
    WriteFile(c + "Search.txt", SearchFileBytes({{"x", "x", "x.html"}}));
    scope_.apis = a + ";" + b + ";" + c + ";";
    EXPECT_TRUE(LoadSearchFiles());
    EXPECT_EQ(scope_.messages, (std::vector<std::string>{"File " + a + "/Search.txt corrupt. Regenerate it",
                                                         "Failed to open " + b + "/Search.txt"}));
    EXPECT_EQ(LoadedSearchFileCount(), 1);
}

TEST_F(LoadSearchFiles_, FindsTheFileNameWithoutRegardToCase) {
    dir_ = temp_.ApiDir("api");
    // Where file names are case-sensitive, a plain open of "Search.txt" would not find this file.
    WriteFile(dir_ + "search.TXT", SearchFileBytes({{"a", "a", "a.html"}}));
    scope_.apis = dir_;
    EXPECT_TRUE(LoadSearchFiles());
    EXPECT_EQ(LoadedSearchFileCount(), 1);
}

TEST_F(LoadSearchFiles_, NoUsableListReturnsFalseAndShowsNothing) {
    for (auto value :
         {std::optional<std::string>{}, std::optional<std::string>{";"}, std::optional<std::string>{""}}) {
        scope_.apis = value;
        EXPECT_FALSE(LoadSearchFiles());
        EXPECT_EQ(LoadedSearchFileCount(), 0);
    }
    EXPECT_TRUE(scope_.messages.empty());
}

TEST_F(LoadSearchFiles_, FileThatCannotBeOpenedIsReportedAsFailedToOpen) {
    dir_ = temp_.ApiDir("api");
    // The link points to nothing: the name is there but cannot be opened, which must read like a
    // missing file and not like a corrupt one.
    std::filesystem::create_symlink(dir_ + "gone.txt", dir_ + "Search.txt");
    scope_.apis = dir_;
    EXPECT_TRUE(LoadSearchFiles());
    EXPECT_EQ(scope_.messages, std::vector<std::string>{"Failed to open " + dir_ + "/Search.txt"});
    EXPECT_EQ(LoadedSearchFileCount(), 0);
}

} // namespace
} // namespace quind
