#include "LookupRequestServer.h"

#include "ViewerEndpoint.h"
#include "ViewerLock.h"

#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace quind {

struct LookupRequestServer::Connection {
    UniqueFd fd;
    std::unique_ptr<QSocketNotifier> notifier;
    LookupRequestDecoder decoder;
    std::chrono::steady_clock::time_point accepted;
};

namespace {

// A launcher sends its whole request at once, so an unfinished one is a client that hangs or holds
// the line. They are bounded in number and in time: otherwise they would use up the viewer's
// descriptors, and then no launcher could reach it at all.
constexpr std::size_t kMaxUnfinishedRequests = 64;
constexpr std::chrono::seconds kRequestTimeLimit{10};
constexpr std::chrono::milliseconds kAcceptPause{200};

sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// True when a live viewer answers on PATH; a refused connection means the file is left over.
bool SomeoneListens(const std::string& path) {
    UniqueFd probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const auto address = SocketAddress(path);
    return probe.Valid() &&
           RetryOnInterrupt([&] {
               return connect(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
           }) == 0;
}

bool FromOurUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

// False when the sender has gone; that must not end the viewer with SIGPIPE.
bool SendByte(int fd, char byte) {
    return RetryOnInterrupt([&] { return send(fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT); }) == 1;
}

} // namespace

LookupRequestServer::LookupRequestServer(QObject* parent) : QObject(parent) {
    sweep_.setInterval(std::chrono::seconds(1));
    connect(&sweep_, &QTimer::timeout, this, &LookupRequestServer::DropStaleRequests);
    if (const auto endpoint = LocateViewerEndpoint()) {
        socketPath_ = endpoint->socketPath;
        lock_ = ClaimViewerLock(*endpoint);
    }
}

LookupRequestServer::~LookupRequestServer() {
    RemoveSocket();
}

bool LookupRequestServer::Listen() {
    if (listener_.Valid()) {
        return true;
    }
    // Whoever holds the lock owns the socket; a socket file without a live owner is left over from a
    // viewer that was killed and may be replaced.
    if (!lock_.Valid() || SomeoneListens(socketPath_)) {
        return false;
    }
    unlink(socketPath_.c_str());
    UniqueFd listener(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const auto address = SocketAddress(socketPath_);
    struct stat file {};
    if (!listener.Valid() ||
        bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(socketPath_.c_str(), 0600) != 0 || listen(listener.Get(), SOMAXCONN) != 0 ||
        lstat(socketPath_.c_str(), &file) != 0) {
        if (listener.Valid()) {
            unlink(socketPath_.c_str());
        }
        return false;
    }
    socketFile_ = std::make_pair(file.st_dev, file.st_ino);
    listener_ = std::move(listener);
    listenNotifier_ = std::make_unique<QSocketNotifier>(listener_.Get(), QSocketNotifier::Read);
    connect(listenNotifier_.get(), &QSocketNotifier::activated, this,
            &LookupRequestServer::AcceptConnections);
    return true;
}

void LookupRequestServer::AcceptConnections() {
    for (;;) {
        UniqueFd fd(RetryOnInterrupt(
            [&] { return accept4(listener_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); }));
        if (!fd.Valid()) {
            const bool outOfDescriptors = errno == EMFILE || errno == ENFILE;
            if (outOfDescriptors && DropOldestUnfinished()) {
                continue;
            }
            if (outOfDescriptors) {
                // None of ours to give back: wait for some rather than wake up again at once, forever.
                listenNotifier_->setEnabled(false);
                QTimer::singleShot(kAcceptPause, this, [this] { listenNotifier_->setEnabled(true); });
            }
            return;
        }
        if (!FromOurUser(fd.Get())) {
            continue;
        }
        if (reading_.size() >= kMaxUnfinishedRequests) {
            DropOldestUnfinished();
        }
        const int key = fd.Get();
        auto connection = std::make_unique<Connection>();
        connection->fd = std::move(fd);
        connection->accepted = std::chrono::steady_clock::now();
        connection->notifier = std::make_unique<QSocketNotifier>(key, QSocketNotifier::Read);
        connect(connection->notifier.get(), &QSocketNotifier::activated, this,
                [this, key] { ReadFrom(key); });
        reading_[key] = std::move(connection);
        if (!sweep_.isActive()) {
            sweep_.start();
        }
    }
}

bool LookupRequestServer::DropOldestUnfinished() {
    const auto oldest = std::min_element(reading_.begin(), reading_.end(), [](const auto& a, const auto& b) {
        return a.second->accepted < b.second->accepted;
    });
    if (oldest == reading_.end()) {
        return false;
    }
    reading_.erase(oldest);
    return true;
}

void LookupRequestServer::DropStaleRequests() {
    const auto limit = std::chrono::steady_clock::now() - kRequestTimeLimit;
    std::erase_if(reading_, [&](const auto& entry) { return entry.second->accepted < limit; });
    if (reading_.empty()) {
        sweep_.stop();
    }
}

void LookupRequestServer::ReadFrom(int fd) {
    const auto found = reading_.find(fd);
    if (found == reading_.end()) {
        return;
    }
    Connection& connection = *found->second;
    char buffer[16384];
    while (connection.decoder.GetState() == LookupRequestDecoder::State::NeedMore) {
        // Never past the request: whatever follows it is not ours to take.
        const auto wanted = std::min(sizeof buffer, connection.decoder.BytesWanted());
        const auto got = RetryOnInterrupt([&] { return recv(fd, buffer, wanted, 0); });
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return; // the rest comes later; other connections and the window go on meanwhile
        }
        if (got <= 0) {
            reading_.erase(found); // the sender ended before its request was whole
            return;
        }
        connection.decoder.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    if (connection.decoder.GetState() == LookupRequestDecoder::State::Invalid) {
        reading_.erase(found);
        return;
    }
    connection.notifier->setEnabled(false);
    // A sender that is gone before its receipt gave up waiting (the viewer was busy) and has told its
    // caller so: the word is not shown behind its back.
    if (!SendByte(fd, kReceiptByte)) {
        reading_.erase(found);
        return;
    }
    waiting_.push_back(std::move(found->second));
    reading_.erase(found);
    HandleNext();
}

void LookupRequestServer::HandleNext() {
    // One handler at a time: a request that arrives while one runs (inside its dialog's event loop)
    // waits until that handler has returned, so that neither sees the other's half-done state.
    if (handling_ || waiting_.empty()) {
        return;
    }
    std::unique_ptr<Connection> request = std::move(waiting_.front());
    waiting_.pop_front();
    handling_ = true;
    const QPointer<LookupRequestServer> alive(this);
    emit LookupRequested(QByteArray::fromStdString(request->decoder.Text()));
    if (!alive) {
        return; // the viewer ended inside the handler; closing the connection releases the sender
    }
    handling_ = false;
    SendByte(request->fd.Get(), kHandledByte);
    request.reset();
    if (!waiting_.empty()) {
        // Later, from the event loop: the stack unwinds between requests however many wait.
        QMetaObject::invokeMethod(this, &LookupRequestServer::HandleNext, Qt::QueuedConnection);
    }
}

void LookupRequestServer::RemoveSocket() {
    if (!socketFile_) {
        return;
    }
    // Only the file we made: a later viewer may own the name by now if ours was taken from us.
    struct stat file {};
    if (lstat(socketPath_.c_str(), &file) == 0 && std::make_pair(file.st_dev, file.st_ino) == *socketFile_) {
        unlink(socketPath_.c_str());
    }
    socketFile_.reset();
}

} // namespace quind
