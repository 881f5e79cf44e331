#include "ViewerLink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

namespace quind {
namespace {

void AppendLittleEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL: a viewer that goes away must not kill the launcher with SIGPIPE.
        const auto sent =
            RetryOnInterrupt([&] { return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); });
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// One byte from FD; false on end of file or error.
bool ReadByte(int fd, char& byte) {
    return RetryOnInterrupt([&] { return recv(fd, &byte, 1, 0); }) == 1;
}

bool WaitReadable(int fd, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready != -1 || errno != EINTR) {
            return ready == 1;
        }
    }
}

} // namespace

UniqueFd FindViewerWindow(const ViewerEndpoint& endpoint) {
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        return {};
    }
    // A hung viewer's full backlog would block connect(); on a local socket the send timeout bounds it.
    const timeval timeout{kReceiptTimeout.count() / 1000, 0};
    setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, endpoint.socketPath.c_str(), endpoint.socketPath.size() + 1);
    if (RetryOnInterrupt([&] {
            return connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        }) != 0) {
        return {};
    }
    // Only our own viewer gets the word: a socket another user listens on is no viewer of ours.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) {
        return {};
    }
    return fd;
}

std::string EncodeLookupRequest(std::string_view word) {
    std::string message;
    message.reserve(kRequestHeaderSize + word.size() + 1);
    AppendLittleEndian32(message, kLauncherDwData);
    AppendLittleEndian32(message, static_cast<std::uint32_t>(word.size() + 1));
    message += word;
    message += '\0';
    return message;
}

SendOutcome SendLookupRequest(const UniqueFd& viewer, std::string_view word) {
    char answer = 0;
    if (!SendAll(viewer.Get(), EncodeLookupRequest(word))) {
        return SendOutcome::ClosedEarly;
    }
    if (!WaitReadable(viewer.Get(), kReceiptTimeout)) {
        return SendOutcome::NoReceipt;
    }
    if (!ReadByte(viewer.Get(), answer)) {
        return SendOutcome::ClosedEarly;
    }
    // The user may be answering a dialog about the word: wait as long as that takes. A viewer that
    // ends meanwhile has still had the word.
    ReadByte(viewer.Get(), answer);
    return SendOutcome::Handled;
}

} // namespace quind
