#include "ViewerEndpoint.h"

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quind {
namespace {

std::optional<std::string> RuntimeDirectory() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/') {
        struct stat info {};
        if (stat(xdg, &info) == 0 && S_ISDIR(info.st_mode)) {
            return std::string(xdg);
        }
        return std::nullopt;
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
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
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
