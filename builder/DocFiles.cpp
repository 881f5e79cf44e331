/*
 * Reads a documentation set from disk for the builder. A caller's relative path is appended to the
 * root as it stands, and the result goes to POSIX calls. Reads open their own descriptor and close
 * it before returning, so no state passes between calls except the root. Failures come back as
 * false with a message built from errno.
 */
#include "DocFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quind::build {

bool DocFiles::ReadRange(const std::string& path, std::uint64_t offset, std::size_t length, std::string& out,
                         std::string& error) {
    if (!Read(path, out, error))
        return false;
    // The offset is clamped because substr throws when it starts past the end: offset 20 in a
    // 10-byte file becomes 10 and gives an empty OUT.
    out = out.substr(std::min<std::uint64_t>(offset, out.size()), length);
    return true;
}

DiskDocFiles::DiskDocFiles(std::string root) : root_(std::move(root)) {}

bool DiskDocFiles::ReadRange(const std::string& path, std::uint64_t offset, std::size_t length,
                             std::string& out, std::string& error) {
    const std::string full = root_ + path;
    int fd = -1;
    do
        fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = "cannot read " + full + ": " + std::strerror(errno);
        return false;
    }
    // OUT is sized for the full request so that pread can fill it in place, and is cut to what
    // arrived at the end. Asking for 4096 bytes at 9000 of a 10000-byte file leaves 1000.
    out.resize(length);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, out.data() + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = "cannot read " + full + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    ::close(fd);
    return true;
}

bool DiskDocFiles::Read(const std::string& path, std::string& out, std::string& error) {
    const std::string full = root_ + path;
    int fd = -1;
    do
        fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    // The message is built before the close, which may itself change errno.
    auto fail = [&] {
        error = "cannot read " + full + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    };
    if (fd < 0)
        return fail();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail();
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (true) {
        // There must be room left before each read: a request for zero bytes returns 0 and would
        // pass for the end of the file.
        if (got == out.size())
            out.resize(out.size() + 65536); // the file grew, or reports no size
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail();
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    ::close(fd);
    return true;
}

// stat follows symbolic links, so a link to a regular file counts as a file.
bool DiskDocFiles::IsFile(const std::string& path) {
    struct stat st {};
    return ::stat((root_ + path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::uint64_t DiskDocFiles::Size(const std::string& path) {
    struct stat st {};
    return ::stat((root_ + path).c_str(), &st) == 0 && S_ISREG(st.st_mode)
               ? static_cast<std::uint64_t>(st.st_size)
               : 0;
}

bool DiskDocFiles::IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat((root_ + path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DiskDocFiles::List(const std::string& folder, std::vector<std::string>& names, std::string& error) {
    names.clear();
    DIR* dir = ::opendir((root_ + folder).c_str());
    if (dir == nullptr) {
        // A folder that is absent, or a path that is no folder, is an empty listing and not an
        // error.
        if (errno == ENOENT || errno == ENOTDIR)
            return true;
        error = "cannot read " + root_ + folder + ": " + std::strerror(errno);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the listing the same on each run.
    std::sort(names.begin(), names.end());
    return true;
}

} // namespace quind::build
