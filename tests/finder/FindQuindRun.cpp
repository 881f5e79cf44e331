/*
 * Starts the program as a child process, waits for it and returns its exit status with what it
 * wrote. The output goes through files in the work directory, not pipes, so a long output cannot
 * block the child. Arguments and environment are built as strings first, then passed as
 * null-terminated pointer arrays.
 */
#include "FindQuindRun.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace quind::test {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

FindQuindResult RunFindQuind(const std::vector<std::string>& arguments,
                             const std::filesystem::path& configHome, const std::filesystem::path& workDir,
                             const std::filesystem::path& stdoutPath) {
    std::vector<std::string> argStrings{FINDQUIND_PATH};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    // These pointers reach into argStrings, which must not change from here until the spawn.
    std::vector<char*> argv;
    for (auto& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings{"XDG_CONFIG_HOME=" + configHome.string()};
    for (char** e = environ; *e; ++e) {
        // Drops the inherited value, so the child sees one setting and not two.
        if (std::string_view(*e).starts_with("XDG_CONFIG_HOME="))
            continue;
        envStrings.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    auto outPath = stdoutPath.empty() ? workDir / "stdout" : stdoutPath;
    auto errPath = workDir / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Truncating keeps the output of an earlier run in the same directory out of this result.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + argStrings[0]);
    int wstatus = 0;
    // A child killed by a signal has no exit status to return, so it throws.
    if (waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus))
        throw std::runtime_error("FindQuind did not exit normally");
    return {WEXITSTATUS(wstatus), stdoutPath.empty() ? ReadAll(outPath) : std::string(), ReadAll(errPath)};
}

} // namespace quind::test
