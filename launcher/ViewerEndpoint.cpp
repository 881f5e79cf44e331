#include "ViewerEndpoint.h"

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quind {
namespace {

// A directory of ours that nobody else may enter; SYMLINK says whether the name may be a link to it.
bool IsPrivateDirectory(const std::string& path, bool symlink) {
    struct stat info {};
    return (symlink ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::optional<std::string> RuntimeDirectory() {
    // The session's runtime directory is private by rule; one that is not (set by hand, or left over
    // from another user) could hold another user's socket, and the word would go to that user.
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/' && IsPrivateDirectory(xdg, true)) {
        return std::string(xdg);
    }
    // /tmp is shared: another user may have made this name first, or made it a link elsewhere.
    std::string fallback = "/tmp/Quindaloo-" + std::to_string(geteuid());
    if (!EnsurePrivateDirectory(fallback)) {
        return std::nullopt;
    }
    return fallback;
}

} // namespace

bool EnsurePrivateDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return IsPrivateDirectory(path, false);
}

std::optional<ViewerEndpoint> LocateViewerEndpoint() {
    auto directory = RuntimeDirectory();
    if (!directory) {
        return std::nullopt;
    }
    if (directory->back() != '/') {
        *directory += '/';
    }
    ViewerEndpoint endpoint{*directory, *directory + "Quindaloo", *directory + "Quindaloo.lock"};
    if (endpoint.socketPath.size() >= sizeof(sockaddr_un::sun_path)) {
        return std::nullopt;
    }
    return endpoint;
}

} // namespace quind
