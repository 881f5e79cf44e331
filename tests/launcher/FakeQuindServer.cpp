// Stands in for the viewer in the launcher's tests: logs that it was started and every word it is
// sent, and answers like the viewer (receipt, then handled). FAKE_VIEWER_MODE=silent never listens.

#include "ViewerEndpoint.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

void Log(const std::string& line) {
    if (const char* path = std::getenv("FAKE_VIEWER_LOG")) {
        std::ofstream(path, std::ios::app) << line << '\n';
    }
}

bool ReadExactly(int fd, char* buffer, std::size_t size) {
    while (size > 0) {
        const auto got = read(fd, buffer, size);
        if (got <= 0) {
            return false;
        }
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void Serve(int connection) {
    unsigned char header[quind::kRequestHeaderSize];
    if (!ReadExactly(connection, reinterpret_cast<char*>(header), sizeof header)) {
        return;
    }
    std::string data(LittleEndian32(header + 4), '\0');
    if (!ReadExactly(connection, data.data(), data.size())) {
        return;
    }
    Log("word " + std::string(data.c_str()));
    const char answers[] = {quind::kReceiptByte, quind::kHandledByte};
    send(connection, answers, sizeof answers, MSG_NOSIGNAL);
}

} // namespace

int main() {
    Log("start " + std::to_string(getpid()));
    const char* mode = std::getenv("FAKE_VIEWER_MODE");
    const auto endpoint = quind::LocateViewerEndpoint();
    if ((mode != nullptr && std::strcmp(mode, "silent") == 0) || !endpoint) {
        return 0;
    }
    // A real viewer needs a moment before its window, and with it the socket, is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, endpoint->socketPath.c_str());
    unlink(address.sun_path);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 64) != 0) {
        return 1;
    }
    // Ends once nobody has called for a while, like a user closing the window.
    pollfd entry{listener, POLLIN, 0};
    while (poll(&entry, 1, 3000) == 1) {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection >= 0) {
            Serve(connection);
            close(connection);
        }
    }
    unlink(address.sun_path);
    return 0;
}
