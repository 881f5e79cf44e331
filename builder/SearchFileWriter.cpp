/*
 * Makes the index text in memory on several threads, writes it in order to a temporary file in the
 * target folder, and renames that file over Search.txt. The layout must have been planned
 * successfully, and the directory must end with a slash, since file names are simply appended to
 * it. Write shares the temporary file's name with the signal handler through two globals, so only
 * one Write may run at a time in a process.
 */
#include "SearchFileWriter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quind::build {

namespace {

// Read by the signal handler: a fixed buffer, set before the file exists and cleared after rename.
char g_temporaryPath[4096];
std::atomic<bool> g_temporaryActive{false};

// Keeps to calls that are allowed in a signal handler, hence the plain buffer instead of a string.
// Restoring the default action and raising the signal again ends the process by that signal, which
// its parent can then see.
extern "C" void RemoveTemporaryAndDie(int signal) {
    if (g_temporaryActive.load())
        ::unlink(g_temporaryPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Reads errno, so call it before any cleanup that could change it.
std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

void RemoveTemporaryFileOnSignals() {
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        std::signal(s, RemoveTemporaryAndDie);
}

// write may take fewer bytes than asked for, so go on from where it stopped. An interrupted call
// is repeated; a result of 0 counts as failure, or the loop might never end.
bool SearchFileWriter::WriteBytes(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SearchFileWriter::Write(const std::string& directory, const SearchFileLayout& layout,
                             std::string& error) {
    const std::string target = directory + "Search.txt";
    // In the same folder as the target, because rename cannot move a file between file systems.
    std::string temporary = directory + ".Search.txt.XXXXXX";
    // Equality is refused too, as the terminating zero needs a byte.
    if (temporary.size() >= sizeof g_temporaryPath) {
        error = "the folder's path is too long: " + directory;
        return false;
    }
    std::memcpy(g_temporaryPath, temporary.c_str(), temporary.size() + 1);
    // The handler may run from here on; mkstemp fills in the same name in both buffers.
    const int fd = ::mkstemp(g_temporaryPath);
    if (fd < 0) {
        error = SystemError("cannot create a file in " + directory);
        return false;
    }
    temporary = g_temporaryPath;
    g_temporaryActive = true;
    // Only for use while fd is open. The message arrives finished, since close and unlink may
    // change errno.
    auto fail = [&](const std::string& message) {
        error = message;
        ::close(fd);
        ::unlink(temporary.c_str());
        g_temporaryActive = false;
        return false;
    };

    off_t written = 0;
    auto put = [&](const std::string& bytes) {
        if (!WriteBytes(fd, bytes.data(), bytes.size()))
            return false;
        // Start putting this part on the disk now, so that the fsync below waits for less.
        ::sync_file_range(fd, written, static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
        written += static_cast<off_t>(bytes.size());
        return true;
    };
    // The text is made in parts of about a mebibyte, a few parts at once, and written in order.
    struct Part {
        bool table;
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Part> parts;
    constexpr std::size_t kLinesPerPart = 32768;
    constexpr std::size_t kRecordsPerPart = 6144;
    // Table parts come before record parts, and both run upwards: this is the file order the
    // offsets assume.
    for (std::size_t i = 0; i < layout.entryCount(); i += kLinesPerPart)
        parts.push_back({true, i, std::min(layout.entryCount(), i + kLinesPerPart)});
    for (std::size_t i = 0; i < layout.itemCount(); i += kRecordsPerPart)
        parts.push_back({false, i, std::min(layout.itemCount(), i + kRecordsPerPart)});
    // hardware_concurrency may return 0, which becomes one thread.
    const std::size_t wave = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 6);
    std::vector<std::string> texts(wave);
    bool ok = put(layout.Header());
    // With a wave of 6, 14 parts are made as 6, 6 and 2, so at most one wave of text is held in
    // memory.
    for (std::size_t first = 0; ok && first < parts.size(); first += wave) {
        const std::size_t count = std::min(wave, parts.size() - first);
        {
            // Each thread fills its own string and only reads the layout. The threads are joined
            // at the end of this block, before the texts are written.
            std::vector<std::jthread> makers;
            for (std::size_t k = 0; k < count; ++k)
                makers.emplace_back([&, k] {
                    const Part& part = parts[first + k];
                    std::string& text = texts[k];
                    text.clear();
                    for (std::size_t i = part.begin; i < part.end; ++i) {
                        if (part.table)
                            layout.AppendTableLine(i, text);
                        else
                            layout.AppendRecord(i, text);
                    }
                });
        }
        for (std::size_t k = 0; ok && k < count; ++k)
            ok = put(texts[k]);
    }
    if (!ok)
        return fail(SystemError("cannot write " + temporary));

    // The mask can only be read by setting it, so it is put back at once. mkstemp makes a file
    // only its owner can read; a mask of 022 turns that into the usual 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The data has to be on the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0)
        return fail(SystemError("cannot write " + temporary));
    // close can report a late write error. It is not repeated through fail, because the descriptor
    // may already be released.
    if (::close(fd) != 0) {
        error = SystemError("cannot write " + temporary);
        ::unlink(temporary.c_str());
        g_temporaryActive = false;
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = SystemError("cannot replace " + target);
        ::unlink(temporary.c_str());
        g_temporaryActive = false;
        return false;
    }
    g_temporaryActive = false;
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new index is in place by now, so a failure to flush the folder does not fail the build.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace quind::build
