// A real documentation set from Debian (junit4-doc, JDK 11 javadoc), copied so that the build
// does not write into the system's folders.
#include "BuilderTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quind::build::test {
namespace {

namespace fs = std::filesystem;

const fs::path kJunitApi = "/usr/share/doc/junit4/api";

// Copies the set and builds its index anew for each test, because SetUp runs before each one; a
// test can change its copy without affecting the other.
class Junit4Doc : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // finished build.
        ASSERT_TRUE(fs::is_directory(kJunitApi))
            << "junit4-doc is missing: scripts/install-deps.sh installs it";
        // The space in the folder name checks that the path reaches the program as one argument.
        dir_ = (temp_.path() / "junit api").string() + "/";
        fs::copy(kJunitApi, dir_, fs::copy_options::recursive);
        const ProgramRun run = RunBuildQuind({dir_});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    TempDir temp_;
    std::string dir_;
};

TEST_F(Junit4Doc, KnownWordsGiveTheirPages) {
    const LoadedIndex index(dir_);
    ASSERT_TRUE(index.loaded()) << testing::PrintToString(index.messages());

    const auto test = index.Hits("Test");
    // Has to stop the test on fewer than two hits, since both are indexed below.
    ASSERT_GE(test.size(), 2u);
    EXPECT_EQ(test[0], std::make_pair(std::string("Test - Annotation Type in org.junit"),
                                      std::string("org/junit/Test.html")));
    EXPECT_EQ(test[1], std::make_pair(std::string("Test - Interface in junit.framework"),
                                      std::string("junit/framework/Test.html")));

    // A full method name gives both overloads, and their order is part of the check.
    EXPECT_EQ(index.Hits("org.junit.Assert.assertTrue"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"assertTrue(String, boolean) - Static method in class org.junit.Assert",
                   "org/junit/Assert.html#assertTrue(java.lang.String,boolean)"},
                  {"assertTrue(boolean) - Static method in class org.junit.Assert",
                   "org/junit/Assert.html#assertTrue(boolean)"}}));

    const auto runner = index.Hits("BlockJUnit4ClassRunner");
    ASSERT_FALSE(runner.empty());
    EXPECT_EQ(runner[0].second, "org/junit/runners/BlockJUnit4ClassRunner.html");
    EXPECT_EQ(runner[1].second, "org/junit/runners/BlockJUnit4ClassRunner.html#%3Cinit%3E(java.lang.Class)");

    EXPECT_EQ(index.Hits("org.junit.runners"), (std::vector<std::pair<std::string, std::string>>{
                                                   {"org.junit.runners - package org.junit.runners",
                                                    "org/junit/runners/package-summary.html"}}));
    EXPECT_EQ(index.Hits("Parameterized.Parameters").front().second,
              "org/junit/runners/Parameterized.Parameters.html");
    // A lower bound, which leaves the exact number of overloads open.
    EXPECT_GE(index.Hits("assertEquals").size(), 20u);
}

// The second build runs in a folder that already holds Search.txt. Equal bytes mean that neither
// the old file nor anything else that changes between the two runs, such as the time, gets into
// the result.
TEST_F(Junit4Doc, EveryAddressIsAnExistingPageAndAnchorAndAnotherBuildGivesTheSameBytes) {
    const std::string first = ReadAll(dir_ + "Search.txt");
    EXPECT_EQ(BrokenAddresses(dir_, ReadRecords(first)), std::vector<std::string>{});
    const ProgramRun again = RunBuildQuind({dir_});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ReadAll(dir_ + "Search.txt"), first);
}

} // namespace
} // namespace quind::build::test
