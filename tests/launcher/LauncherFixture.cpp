#include "LauncherFixture.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quind {

void LauncherFixture::SetUp() {
    char pattern[] = "/tmp/quind-launcher-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    runtimeDir_ = root_ + "/run";
    programDir_ = root_ + "/bin";
    socketPath_ = runtimeDir_ + "/Quindaloo";
    ASSERT_EQ(mkdir(runtimeDir_.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(programDir_.c_str(), 0755), 0);
    // The launcher looks for its viewer beside its own file, so it runs from a copy whose
    // neighbours the test controls.
    std::filesystem::copy_file(CALLQUIND_PATH, programDir_ + "/CallQuind");
}

void LauncherFixture::TearDown() {
    // Viewers are started by launchers and not by this process, so their process ids are taken
    // from the log. Without a log the loop does nothing.
    for (const auto& pid : ViewerLogLines("start")) {
        kill(std::stoi(pid), SIGTERM);
    }
    std::filesystem::remove_all(root_);
}

void LauncherFixture::PlaceViewer(const std::string& mode) {
    // The mode reaches the viewer through the environment built in StartLauncher, so this must be
    // called before the launcher starts. The copy fails if a viewer is already in place, which
    // allows one call per test.
    viewerMode_ = mode;
    std::filesystem::copy_file(FAKE_VIEWER_PATH, programDir_ + "/QuindServer");
}

LauncherFixture::Started LauncherFixture::StartLauncher(const std::vector<std::string>& arguments,
                                                        const std::string& program) {
    const std::string path = program.empty() ? programDir_ + "/CallQuind" : program;
    std::vector<std::string> strings{path};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    // These pointers refer to the text inside strings, which must not grow or go away before the
    // spawn. The same holds for envp and variables.
    std::vector<char*> argv;
    for (auto& s : strings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);

    std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + runtimeDir_, "FAKE_VIEWER_LOG=" + root_ + "/log",
                                       "FAKE_VIEWER_MODE=" + viewerMode_};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The inherited runtime directory is dropped, or the launcher might reach a viewer the
        // user really has open. The name with its '=' is 16 characters long.
        if (std::strncmp(*entry, "XDG_RUNTIME_DIR=", 16) != 0) {
            variables.emplace_back(*entry);
        }
    }
    std::vector<char*> envp;
    for (auto& v : variables) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);

    Started started;
    started.number = runs_++;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The number gives each launcher its own error file, so that several can run at the same time.
    const std::string errors = root_ + "/stderr-" + std::to_string(started.number);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    started.time = std::chrono::steady_clock::now();
    EXPECT_EQ(posix_spawn(&started.pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

LauncherRun LauncherFixture::WaitForLauncher(const Started& launcher) {
    LauncherRun run;
    int status = 0;
    // A launcher ended by a signal keeps the exit status -1. The process is reaped here, so wait
    // just once for each start.
    if (waitpid(launcher.pid, &status, 0) == launcher.pid && WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    }
    run.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                        launcher.time);
    std::ifstream errors(root_ + "/stderr-" + std::to_string(launcher.number));
    std::ostringstream text;
    text << errors.rdbuf();
    run.errorOutput = text.str();
    return run;
}

LauncherRun LauncherFixture::RunLauncher(const std::vector<std::string>& arguments,
                                         const std::string& program) {
    return WaitForLauncher(StartLauncher(arguments, program));
}

std::vector<std::string> LauncherFixture::ViewerLog() const {
    std::vector<std::string> lines;
    // No viewer may have run yet; the file then cannot be opened and the result is empty.
    std::ifstream log(root_ + "/log");
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> LauncherFixture::ViewerLogLines(const std::string& kind) const {
    std::vector<std::string> values;
    for (const auto& line : ViewerLog()) {
        // Matches the kind at the start of the line and returns the rest: "start 123" gives "123"
        // for "start".
        if (line.rfind(kind + " ", 0) == 0) {
            values.push_back(line.substr(kind.size() + 1));
        }
    }
    return values;
}

TestListener::TestListener(const std::string& socketPath) : path_(socketPath) {
    // Close-on-exec keeps the socket out of launchers spawned later. An inherited copy would hold
    // it open after the test closes its own. Accept does the same for connections.
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    // ASSERT cannot be used in a constructor, since it returns from the function, so failures are
    // recorded with EXPECT.
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fd_, 16), 0);
}

TestListener::~TestListener() {
    close(fd_);
    unlink(path_.c_str());
}

int TestListener::Accept(std::chrono::milliseconds timeout) {
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(timeout.count())) != 1) {
        return -1;
    }
    return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

std::string ReadBytes(int fd, std::size_t size) {
    std::string bytes;
    char buffer[4096];
    // One read may return less than was asked for, so it repeats until SIZE bytes are there or the
    // peer ends.
    while (bytes.size() < size) {
        const auto got = read(fd, buffer, std::min(sizeof buffer, size - bytes.size()));
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

} // namespace quind
