#pragma once

#include "LookupRequestDecoder.h"
#include "Posix.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

namespace quind {

// The viewer's end of the lookup request: listens on the user's socket, takes requests from the
// user's own processes only, confirms each as soon as it is whole (dropping it when its sender has
// already given up), and hands them out one at a time.
// A request counts as handled when the slot connected to LookupRequested returns (connect it directly):
// only then is its sender released, and only then is the next request handed out. Requests that
// arrive meanwhile, during a dialog of the running handler say, are confirmed and wait their turn.
class LookupRequestServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LookupRequestServer)

public:
    // Claims the socket for this viewer, unless another viewer owns it; listening starts with Listen().
    explicit LookupRequestServer(QObject* parent);
    ~LookupRequestServer() override;

    // Starts taking requests. False when another viewer owns the socket or it cannot be set up: then
    // the viewer runs without being reachable.
    bool Listen();
    bool IsListening() const { return listener_.Valid(); }

signals:
    void LookupRequested(const QByteArray& text);

private:
    struct Connection;

    void AcceptConnections();
    // Closes the unfinished request accepted first; false when there is none.
    bool DropOldestUnfinished();
    void DropStaleRequests();
    void ReadFrom(int fd);
    void HandleNext();
    void RemoveSocket();

    UniqueFd lock_;
    UniqueFd listener_;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    std::string socketPath_;
    std::optional<std::pair<dev_t, ino_t>> socketFile_;
    std::map<int, std::unique_ptr<Connection>> reading_;
    // Runs while requests are unfinished, closing those that have taken too long.
    QTimer sweep_;
    std::deque<std::unique_ptr<Connection>> waiting_;
    bool handling_ = false;
};

} // namespace quind
