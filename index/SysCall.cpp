/*
 * Wraps POSIX descriptor calls for opening, positioned reading, sizing and closing files.
 */
#include "SysCall.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quind::sys {

int Open(const char* path, int flags) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void Close(int fd) {
    // Retrying close on EINTR may close a descriptor another part has just opened.
    if (fd >= 0)
        ::close(fd);
}

ssize_t ReadAt(int fd, void* buffer, std::size_t count, off_t offset) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // pread leaves the descriptor's file position alone, so readers sharing it do not disturb
        // each other. If 1000 of 4096 bytes arrive, the next pass asks for 3096 at offset + 1000.
        ssize_t n = ::pread(fd, out + done, count - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // An error after a partial read still gives -1, not the count so far.
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

off_t FileSize(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return -1;
    return st.st_size;
}

} // namespace quind::sys
