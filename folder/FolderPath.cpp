/*
 * Answers the picker's questions about the disk: what a path names, whether its missing levels can
 * be created, why creation failed, and which folder completes a name. A failure is explained by
 * walking up to the nearest existing folder, reading its mount's state and type, and mapping both
 * to a cause. Paths are byte strings passed to the system calls as they are.
 */
#include "FolderPath.h"

#include <array>
#include <cerrno>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace quind {
namespace {

// stat follows symbolic links, so a link to a folder counts as a folder and a dangling link does
// not.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file system type of the mount that holds DEVICE, from the kernel's mount table.
std::string FileSystemTypeOf(dev_t device) {
    std::ifstream table("/proc/self/mountinfo");
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string mountId, parentId, deviceField, field;
        fields >> mountId >> parentId >> deviceField;
        if (deviceField != wanted)
            continue;
        // The number of optional fields before the "-" varies, so the type is found by that mark
        // and not by position: "25 1 8:2 / / rw shared:1 - ext4 /dev/sda2 rw" yields "ext4" for
        // device 8:2.
        while (fields >> field && field != "-") {
        }
        std::string type;
        fields >> type;
        return type;
    }
    // An empty type matches no known name, so the cause then depends on the read-only flag alone.
    return {};
}

// With only "/mnt" present, "/mnt/a/b/" is cut to "/mnt/a/b", "/mnt/a" and then "/mnt". A relative
// path with no existing level ends at ".", the working directory.
std::string NearestExistingFolder(std::string path) {
    while (!path.empty()) {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        if (IsFolder(path))
            return path;
        const auto slash = path.rfind('/');
        if (slash == std::string::npos)
            break;
        path.resize(slash == 0 ? 1 : slash);
    }
    return ".";
}

} // namespace

PathKind ClassifyPath(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File;
    // ENOTDIR means that a level before the last is not a folder, as in "/etc/passwd/x". errno is
    // read right after stat, before another call can change it.
    return errno == ENOTDIR ? PathKind::UnderFile : PathKind::Missing;
}

bool MakeFolderPath(const std::string& path) {
    // The search starts at 1 so that a leading '/' does not make an empty first level. "/a/b"
    // creates "/a", then finds no further slash and creates the whole path.
    for (auto slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string level = path.substr(0, slash);
        // An existing level answers EEXIST, also on a read-only file system.
        if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST also comes from a file of that name, so the last level has to be checked before
    // reporting success.
    return IsFolder(path);
}

CreationFailure CreationFailureFor(std::string_view fileSystemType, bool readOnly) {
    static constexpr std::array<std::string_view, 2> optical{"iso9660", "udf"};
    static constexpr std::array<std::string_view, 19> network{
        "nfs",        "nfs4",       "cifs",        "smb3",      "smbfs",          "ncpfs",
        "afs",        "ceph",       "9p",          "glusterfs", "lustre",         "davfs",
        "sshfs",      "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.glusterfs", "fuse.gvfsd-fuse",
        "fuse.davfs2"};
    auto in = [fileSystemType](const auto& names) {
        for (auto name : names) {
            if (name == fileSystemType)
                return true;
        }
        return false;
    };
    // An optical medium is always mounted read-only: name the medium rather than the mount.
    if (in(optical))
        return CreationFailure::OpticalMedium;
    // Read-only is tested before the network names: an "nfs" mount that is read-only reports write
    // protection, a writable one the network.
    if (readOnly)
        return CreationFailure::WriteProtected;
    if (in(network))
        return CreationFailure::Network;
    return CreationFailure::Other;
}

CreationFailure WhyCreationFailed(const std::string& path) {
    const std::string folder = NearestExistingFolder(path);
    struct statvfs fs {};
    // If statvfs fails, the mount counts as writable and the type decides.
    const bool readOnly = ::statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
    struct stat st {};
    const std::string type = ::stat(folder.c_str(), &st) == 0 ? FileSystemTypeOf(st.st_dev) : std::string();
    return CreationFailureFor(type, readOnly);
}

std::optional<std::string> SoleFolderStartingWith(const std::string& directory, std::string_view prefix) {
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir)
        return std::nullopt;
    const bool withHidden = !prefix.empty() && prefix.front() == '.';
    std::optional<std::string> found;
    int count = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || (name.front() == '.' && !withHidden) || !name.starts_with(prefix))
            continue;
        // The entry type spares a stat for plain files and folders. Links, and file systems that
        // report no type, need the real check.
        const bool folder =
            entry->d_type == DT_DIR || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                                        IsFolder(directory + "/" + std::string(name)));
        if (!folder)
            continue;
        // A second folder already decides the answer.
        if (++count > 1)
            break;
        // The name is copied because the entry's buffer may be reused by the next readdir and is
        // gone after closedir.
        found = std::string(name);
    }
    ::closedir(dir);
    // With "src" and "srv" present, "sr" brings the count to 2 and yields nothing, although found
    // still holds the first name.
    return count == 1 ? found : std::nullopt;
}

} // namespace quind
