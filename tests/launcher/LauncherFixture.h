#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

#include <gtest/gtest.h>

namespace quind {

struct LauncherRun {
    int exitStatus = -1;
    std::string errorOutput;
    std::chrono::milliseconds elapsed{};
};

// A private runtime directory and a program directory holding a copy of CallQuind, optionally with
// the stand-in viewer beside it as QuindServer.
class LauncherFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the stand-in viewer beside the launcher; MODE "silent" starts but never listens.
    void PlaceViewer(const std::string& mode = "serve");

    struct Started {
        pid_t pid = -1;
        int number = 0;
        std::chrono::steady_clock::time_point time;
    };
    // PROGRAM defaults to the launcher in the program directory.
    Started StartLauncher(const std::vector<std::string>& arguments, const std::string& program = {});
    LauncherRun WaitForLauncher(const Started& launcher);
    LauncherRun RunLauncher(const std::vector<std::string>& arguments, const std::string& program = {});

    // What the stand-in viewer logged: "start PID" and "word WORD" lines.
    std::vector<std::string> ViewerLog() const;
    std::vector<std::string> ViewerLogLines(const std::string& kind) const;

    std::string root_;
    std::string runtimeDir_;
    std::string programDir_;
    std::string socketPath_;

private:
    std::string viewerMode_ = "serve";
    int runs_ = 0;
};

// A listener on the fixture's socket path, standing in for a running viewer inside the test.
class TestListener final {
public:
    explicit TestListener(const std::string& socketPath);
    ~TestListener();
    TestListener(const TestListener&) = delete;
    TestListener& operator=(const TestListener&) = delete;

    // The next connection, or -1 after TIMEOUT.
    int Accept(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    int fd_ = -1;
    std::string path_;
};

// Reads exactly SIZE bytes, or fewer when the peer ends first.
std::string ReadBytes(int fd, std::size_t size);

} // namespace quind
