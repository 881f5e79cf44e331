// The real QuindServer and CallQuind as separate processes, on a private runtime directory.

#include "OneWordPerPageApi.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace quind {
namespace {

using namespace std::chrono_literals;

// Running, not ended nor a zombie: a viewer whose launcher has ended may have nobody to reap it.
bool Alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The line has the form "123 (name) S ...", and the name may itself contain blanks and
    // brackets, so the last ") " is the one that ends it. The state letter follows at end + 2. A
    // process that is gone has no such file, which leaves the text empty and the answer false.
    const auto end = text.rfind(") ");
    return end != std::string::npos && end + 2 < text.size() && text[end + 2] != 'Z';
}

// Gives every test its own folder under /tmp with a documentation set, a settings file that lists
// it and a runtime directory for the socket. Viewers and launchers started through Spawn see only
// these, so a viewer in the developer's own session is not touched.
class ViewerProcessTest : public testing::Test {
protected:
    void SetUp() override {
        // An array and not a literal, because mkdtemp writes the chosen name into it.
        char pattern[] = "/tmp/quind-viewer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        runtimeDir_ = root_ + "/run";
        socketPath_ = runtimeDir_ + "/Quindaloo";
        ASSERT_EQ(mkdir(runtimeDir_.c_str(), 0700), 0);
        // Circle before Vector, since the index needs its words in key order.
        const std::string api = WriteOneWordPerPageApi(root_ + "/docs", {"Circle", "Vector"});
        std::filesystem::create_directories(root_ + "/config/Tessal");
        std::ofstream(root_ + "/config/Tessal/Quind.conf") << "[General]\nAPIs=\"" << api << ";\"\n";
    }

    // Finds the viewer by its socket, because one started by CallQuind is not this process's child
    // and its pid was never returned here. The folder is removed only after the viewer has ended,
    // so that nothing writes into it meanwhile.
    void TearDown() override {
        if (const pid_t viewer = ListenerPid(); viewer > 0) {
            kill(viewer, SIGTERM);
            while (Alive(viewer)) {
                std::this_thread::sleep_for(20ms);
                // Reaps a viewer that this test spawned itself. For a viewer that is not a child
                // the call fails at once, and Alive alone decides.
                waitpid(viewer, nullptr, WNOHANG);
            }
        }
        std::filesystem::remove_all(root_);
    }

    // Starts a program without waiting for it and returns its pid, or -1 when it could not be
    // started. The caller has to reap it.
    pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments) {
        std::vector<std::string> strings{program};
        strings.insert(strings.end(), arguments.begin(), arguments.end());
        std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + runtimeDir_,
                                           "XDG_CONFIG_HOME=" + root_ + "/config",
                                           "QT_QPA_PLATFORM=offscreen"};
        // Inherited XDG_ variables and the platform choice are dropped, so that the values set
        // above are the only ones the program finds.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            if (variable.rfind("ASAN_OPTIONS=", 0) == 0) {
                // Under the sanitizers the viewer gets the allowance every program of the browser engine
                // gets: the engine's own sized deletes mismatch when its pages are destroyed.
                variables.push_back(variable + ":new_delete_type_mismatch=0");
            } else if (variable.rfind("XDG_", 0) != 0 && variable.rfind("QT_QPA_PLATFORM=", 0) != 0) {
                variables.push_back(variable);
            }
        }
        // The pointers are collected only now that both string vectors are complete; adding a
        // string later could move the others and leave the pointers dangling.
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (auto& s : strings) {
            argv.push_back(s.data());
        }
        for (auto& v : variables) {
            envp.push_back(v.data());
        }
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_t pid = -1;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function returns one.
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
        return pid;
    }

    // Waits for CallQuind to end and returns its exit code, or -1 if a signal ended it.
    int RunLauncher(const std::string& commandLine) {
        int status = -1;
        waitpid(Spawn(CALLQUIND_PATH, {commandLine}), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The process listening on the socket, -1 when none: the peer of a connection to it.
    pid_t ListenerPid() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path holds 108 bytes on Linux. The path takes 38 here, so there is room, but root_
        // has to stay short.
        std::strcpy(address.sun_path, socketPath_.c_str());
        ucred peer{};
        socklen_t size = sizeof peer;
        // A socket file whose owner has died refuses the connection, so this tells a running
        // viewer from a file left behind.
        const bool found = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                           getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
        close(fd);
        return found ? peer.pid : -1;
    }

    // The viewer needs its window before it listens; a generous limit for a loaded machine.
    pid_t WaitForListener() const {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        pid_t pid = -1;
        while ((pid = ListenerPid()) < 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
        }
        return pid;
    }

    std::string root_;
    std::string runtimeDir_;
    std::string socketPath_;
};

TEST_F(ViewerProcessTest, CallQuindStartsTheViewerWhenNoneRunsAndTheWordIsHandled) {
    ASSERT_EQ(ListenerPid(), -1);
    EXPECT_EQ(RunLauncher("pkg.Vector"), 0) << "exit 0 comes only after the viewer's handler has returned";
    // No waiting is needed here: the launcher's exit 0 already means that the viewer was listening
    // and had handled the word.
    const pid_t viewer = ListenerPid();
    ASSERT_GT(viewer, 0) << "the started viewer keeps running";
    EXPECT_EQ(RunLauncher("Circle"), 0);
    EXPECT_EQ(ListenerPid(), viewer) << "the second word goes to the same viewer";
}

// SIGKILL gives the viewer no chance to remove its socket file, so the next one finds the path
// occupied and must replace it. Until it does, connections are refused and WaitForListener keeps
// polling.
TEST_F(ViewerProcessTest, TheNextViewerTakesOverTheSocketOfAKilledOne) {
    const pid_t killed = Spawn(QUINDSERVER_PATH, {});
    ASSERT_EQ(WaitForListener(), killed);
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    ASSERT_TRUE(std::filesystem::exists(socketPath_)) << "a killed viewer leaves its socket behind";

    const pid_t next = Spawn(QUINDSERVER_PATH, {});
    EXPECT_EQ(WaitForListener(), next);
    EXPECT_EQ(RunLauncher("Vector"), 0);
}

// All three signals run against the same settings file, so the second and third viewers start from
// what the one before them wrote. The API list must survive each round, or the launcher's next
// word would have no documentation to search.
TEST_F(ViewerProcessTest, TerminationSignalEndsTheViewerAsClosingItsWindowDoes) {
    const std::string settings = root_ + "/config/Tessal/Quind.conf";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t viewer = Spawn(QUINDSERVER_PATH, {});
        // The signal may be sent only once the viewer is listening; an earlier one could arrive
        // before it is prepared for signals.
        ASSERT_EQ(WaitForListener(), viewer);
        ASSERT_EQ(RunLauncher("Circle"), 0);
        kill(viewer, signal);
        int status = -1;
        ASSERT_EQ(waitpid(viewer, &status, 0), viewer);
        // An exit, not death by the signal (a sanitizer's leak report may change the status itself).
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << signal;
        EXPECT_FALSE(std::filesystem::exists(socketPath_)) << "signal " << signal;
        std::ifstream in(settings);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("TextSize="), std::string::npos) << "settings written at the end: " << text;
        EXPECT_NE(text.find("APIs="), std::string::npos) << "the API list is kept: " << text;
    }
}

} // namespace
} // namespace quind
