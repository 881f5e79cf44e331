#include "StartViewer.h"

#include "Posix.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <vector>

extern char** environ;

namespace quind {
namespace {

std::string OwnExecutable() {
    // /proc/self/exe names the real file, so a launcher reached through a symbolic link still
    // finds the viewer beside its own file.
    std::string buffer(256, '\0');
    for (;;) {
        const auto length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The caller's environment with the lock variable set to FD.
std::vector<std::string> ViewerEnvironment(int lockFd) {
    const std::string prefix = std::string(kLockFdVariable) + "=";
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) {
            variables.emplace_back(*entry);
        }
    }
    variables.push_back(prefix + std::to_string(lockFd));
    return variables;
}

bool Spawn(const std::string& program, int lockFd) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The viewer must not hold the caller's pipes open: an editor that reads the launcher's output
    // until end of file would otherwise wait for the viewer to end.
    for (int fd = 0; fd <= 2; ++fd) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    // A new session, so the viewer outlives the launcher and the terminal it came from; signals the
    // caller blocked or ignored are the viewer's own business again.
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGCHLD}) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> environment = ViewerEnvironment(lockFd);
    std::vector<char*> envp;
    for (auto& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::string name = "QuindServer";
    char* argv[] = {name.data(), nullptr};

    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0;
}

} // namespace

std::optional<std::string> ViewerProgramPath() {
    std::string path = OwnExecutable();
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    path.erase(path.find_last_of('/') + 1);
    return path + "QuindServer";
}

StartOutcome StartViewer(const ViewerEndpoint& endpoint) {
    // Not close-on-exec: the viewer inherits this descriptor, and with it the lock.
    UniqueFd lock(RetryOnInterrupt(
        [&] { return open(endpoint.lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600); }));
    const auto program = ViewerProgramPath();
    if (!lock.Valid() || !program) {
        return StartOutcome::Failed;
    }
    if (RetryOnInterrupt([&] { return flock(lock.Get(), LOCK_EX | LOCK_NB); }) != 0) {
        return errno == EWOULDBLOCK ? StartOutcome::AlreadyStarting : StartOutcome::Failed;
    }
    // Closing our descriptor afterwards leaves the lock with the viewer's copy, for its lifetime.
    return Spawn(*program, lock.Get()) ? StartOutcome::Started : StartOutcome::Failed;
}

} // namespace quind
