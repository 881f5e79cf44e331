#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quind {

// The rendezvous of viewer and launchers in the user's runtime directory: the viewer's listening
// socket and, beside it, the lock file held by the one viewer that owns (or is about to own) it.
struct ViewerEndpoint {
    std::string directory;
    std::string socketPath;
    std::string lockPath;
};

// Creates PATH with mode 0700 unless it exists; true only when it is then a directory of ours, not a
// symbolic link, that nobody else may enter.
bool EnsurePrivateDirectory(const std::string& path);

// $XDG_RUNTIME_DIR when it is a directory of ours that nobody else can enter, else /tmp/Quindaloo-<uid>,
// created with mode 0700 and accepted only when it is a real directory of ours that nobody else can
// enter. Nothing when neither is usable.
std::optional<ViewerEndpoint> LocateViewerEndpoint();

// A launcher that starts the viewer hands it the locked lock file under this variable, so that the
// lock never lapses between the two processes and no second viewer is started meanwhile.
inline constexpr const char* kLockFdVariable = "QUINDALOO_LOCK_FD";

// The request on the wire: dwData and cbData as little-endian 32-bit numbers, then cbData bytes.
inline constexpr std::uint32_t kRequestHeaderSize = 8;
inline constexpr std::uint32_t kMaxRequestData = 1024 * 1024;
inline constexpr std::uint32_t kLauncherDwData = 1;

// The viewer's answers: one byte once it holds the whole request, one when its handler has returned.
inline constexpr char kReceiptByte = 'R';
inline constexpr char kHandledByte = 'D';

} // namespace quind
