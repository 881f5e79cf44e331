#include "SearchFileWriter.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quind::build {

namespace {

// Read by the signal handler: a fixed buffer, set before the file exists and cleared after rename.
char g_temporaryPath[4096];
std::atomic<bool> g_temporaryActive{false};

extern "C" void RemoveTemporaryAndDie(int signal) {
    if (g_temporaryActive.load())
        ::unlink(g_temporaryPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

void RemoveTemporaryFileOnSignals() {
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        std::signal(s, RemoveTemporaryAndDie);
}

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
    std::string temporary = directory + ".Search.txt.XXXXXX";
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
    auto fail = [&](const std::string& message) {
        error = message;
        ::close(fd);
        ::unlink(temporary.c_str());
        g_temporaryActive = false;
        return false;
    };

    std::string buffer = layout.Header();
    constexpr std::size_t kFlushAt = 1 << 20;
    buffer.reserve(kFlushAt + 4096);
    off_t written = 0;
    auto flush = [&] {
        const bool ok = WriteBytes(fd, buffer.data(), buffer.size());
        // Start putting this part on the disk now, so that the fsync below waits for little.
        ::sync_file_range(fd, written, static_cast<off_t>(buffer.size()), SYNC_FILE_RANGE_WRITE);
        written += static_cast<off_t>(buffer.size());
        buffer.clear();
        return ok;
    };
    bool ok = true;
    for (std::size_t i = 0; ok && i < layout.entryCount(); ++i) {
        layout.AppendTableLine(i, buffer);
        if (buffer.size() >= kFlushAt)
            ok = flush();
    }
    for (std::size_t i = 0; ok && i < layout.itemCount(); ++i) {
        layout.AppendRecord(i, buffer);
        if (buffer.size() >= kFlushAt)
            ok = flush();
    }
    if (ok)
        ok = flush();
    if (!ok)
        return fail(SystemError("cannot write " + temporary));

    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0)
        return fail(SystemError("cannot write " + temporary));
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
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace quind::build
