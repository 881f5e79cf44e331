#include "ViewerLock.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace quind {
namespace {

bool SameFile(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// The descriptor the launcher handed over, when it really is our lock file; the variable is removed so
// that programs the viewer starts do not see it.
UniqueFd InheritedLock(const ViewerEndpoint& endpoint) {
    const char* value = std::getenv(kLockFdVariable);
    int fd = -1;
    const bool parsed = value != nullptr &&
                        std::from_chars(value, value + std::strlen(value), fd).ec == std::errc() && fd > 2;
    unsetenv(kLockFdVariable);
    if (!parsed || !SameFile(fd, endpoint.lockPath)) {
        return {};
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    return UniqueFd(fd);
}

} // namespace

UniqueFd ClaimViewerLock(const ViewerEndpoint& endpoint) {
    UniqueFd lock = InheritedLock(endpoint);
    if (!lock.Valid()) {
        lock.Reset(RetryOnInterrupt([&] {
            return open(endpoint.lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        }));
    }
    // On the inherited descriptor this succeeds at once: the lock is already ours.
    if (!lock.Valid() || RetryOnInterrupt([&] { return flock(lock.Get(), LOCK_EX | LOCK_NB); }) != 0) {
        return {};
    }
    return lock;
}

} // namespace quind
