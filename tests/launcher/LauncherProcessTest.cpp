#include "LauncherFixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quind {
namespace {

using namespace std::chrono_literals;

const std::string kFailure = "Failed to invoke Quindaloo\n";

void Answer(int connection, const char* bytes) {
    ASSERT_EQ(write(connection, bytes, std::strlen(bytes)), static_cast<ssize_t>(std::strlen(bytes)));
}

class LauncherProcessTest : public LauncherFixture {};

TEST_F(LauncherProcessTest, WithoutAnIdentifierEndsAtOnceAndStartsNothing) {
    // The viewer is there although it must not start: otherwise an empty log would prove nothing.
    PlaceViewer();
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"()..."}}) {
        const auto run = RunLauncher(arguments);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.errorOutput, "");
    }
    EXPECT_TRUE(ViewerLog().empty());
}

TEST_F(LauncherProcessTest, SendsTheWordToTheRunningViewerAndWaitsUntilItIsHandled) {
    TestListener viewer(socketPath_);
    const auto launcher = StartLauncher({"pkg.sub.Vector"});
    const int connection = viewer.Accept();
    ASSERT_GE(connection, 0);
    // Four bytes holding 1, four holding the length in little-endian order, then the word with its
    // NUL: "Vector" has length 7, so 4 + 4 + 7 = 15 bytes. The size is passed to std::string
    // because the literal contains NULs.
    EXPECT_EQ(ReadBytes(connection, 15), std::string("\x01\0\0\0\x07\0\0\0Vector\0", 15));
    Answer(connection, "R");
    // The handler is still running (a dialog may be open): the sender must still be waiting.
    std::this_thread::sleep_for(200ms);
    // With WNOHANG, 0 means that the child is still running. It is not reaped, so WaitForLauncher
    // can still collect it.
    EXPECT_EQ(waitpid(launcher.pid, nullptr, WNOHANG), 0);
    Answer(connection, "D");
    const auto run = WaitForLauncher(launcher);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errorOutput, "");
    EXPECT_EQ(ReadBytes(connection, 1), "") << "nothing follows the word's NUL";
    close(connection);
}

TEST_F(LauncherProcessTest, ReadsAllItsArgumentsAsOneCommandLine) {
    TestListener viewer(socketPath_);
    // The last argument alone holds no identifier, so the word is found only if the arguments are
    // read together.
    const auto launcher = StartLauncher({"getName", "()"});
    const int connection = viewer.Accept();
    ASSERT_GE(connection, 0);
    EXPECT_EQ(ReadBytes(connection, 16), std::string("\x01\0\0\0\x08\0\0\0getName\0", 16));
    Answer(connection, "RD");
    EXPECT_EQ(WaitForLauncher(launcher).exitStatus, 0);
    close(connection);
}

TEST_F(LauncherProcessTest, TriesAgainWhenAnEndingViewerClosesBeforeTakingTheWord) {
    TestListener viewer(socketPath_);
    const auto launcher = StartLauncher({"x"});
    const int ending = viewer.Accept();
    ASSERT_GE(ending, 0);
    // Closed without an answer, so the launcher has to connect again and send the whole request
    // once more.
    close(ending);
    const int next = viewer.Accept();
    ASSERT_GE(next, 0);
    EXPECT_EQ(ReadBytes(next, 10), std::string("\x01\0\0\0\x02\0\0\0x\0", 10));
    Answer(next, "RD");
    const auto run = WaitForLauncher(launcher);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errorOutput, "");
    close(next);
}

TEST_F(LauncherProcessTest, GivesUpOnAViewerThatNeverConfirmsTheWord) {
    TestListener viewer(socketPath_);
    const auto launcher = StartLauncher({"x"});
    const int hung = viewer.Accept();
    ASSERT_GE(hung, 0);
    // The connection stays open and unanswered until the launcher has ended. Closing it earlier
    // would be the case of the ending viewer, which leads to another try.
    const auto run = WaitForLauncher(launcher);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errorOutput, kFailure);
    close(hung);
}

TEST_F(LauncherProcessTest, FailsAtOnceWhenNoViewerRunsAndNoneIsBesideIt) {
    const auto run = RunLauncher({"Vector"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errorOutput, kFailure);
    // Far below the nine seconds that ten tries would take.
    EXPECT_LT(run.elapsed, 5s) << "no waiting for a viewer that could not be started";
}

TEST_F(LauncherProcessTest, FailsAfterTenTriesWhenTheStartedViewerNeverListens) {
    PlaceViewer("silent");
    const auto run = RunLauncher({"Vector"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errorOutput, kFailure);
    EXPECT_EQ(ViewerLogLines("start").size(), 1u);
    // Ten tries have nine pauses between them, hence at least 9 s.
    EXPECT_GE(run.elapsed, 9s) << "ten tries, 1000 ms apart";
}

TEST_F(LauncherProcessTest, StartsTheViewerBesideItsRealFileAndTheWordArrives) {
    PlaceViewer();
    // The links directory holds no QuindServer, so the launcher must follow the link to its real
    // file to find one. The second run goes through a linked directory while the viewer from the
    // first is still listening.
    std::filesystem::create_directory(root_ + "/links");
    std::filesystem::create_symlink(programDir_ + "/CallQuind", root_ + "/links/CallQuind");
    std::filesystem::create_directory_symlink(programDir_, root_ + "/alias");

    const auto viaFileLink = RunLauncher({"pkg.sub.Vector"}, root_ + "/links/CallQuind");
    EXPECT_EQ(viaFileLink.exitStatus, 0);
    EXPECT_EQ(viaFileLink.errorOutput, "");
    const auto viaDirectoryLink = RunLauncher({"_count_"}, root_ + "/alias/CallQuind");
    EXPECT_EQ(viaDirectoryLink.exitStatus, 0);

    EXPECT_EQ(ViewerLogLines("start").size(), 1u) << "the second launcher finds the running viewer";
    EXPECT_EQ(ViewerLogLines("word"), (std::vector<std::string>{"Vector", "_count_"}));
}

TEST_F(LauncherProcessTest, LaunchersStartedTogetherStartOneViewerAndEveryWordArrives) {
    PlaceViewer();
    std::vector<Started> launchers;
    std::vector<std::string> sent;
    for (int i = 0; i < 20; ++i) {
        sent.push_back("word" + std::to_string(i));
        launchers.push_back(StartLauncher({sent.back()}));
    }
    for (const auto& launcher : launchers) {
        const auto run = WaitForLauncher(launcher);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.errorOutput, "");
    }
    EXPECT_EQ(ViewerLogLines("start").size(), 1u);
    auto received = ViewerLogLines("word");
    // The order of arrival is open when launchers run side by side, so both lists are sorted
    // before they are compared.
    std::sort(received.begin(), received.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(received, sent);
}

} // namespace
} // namespace quind
