#pragma once

#include <QObject>
#include <QSocketNotifier>

// Turns SIGTERM, SIGINT and SIGHUP (a logout, kill, Ctrl+C in a terminal) into a normal end of the event
// loop, so the settings are written and the socket removed as when the window is closed.
class TerminationSignals final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminationSignals)

public:
    explicit TerminationSignals(QObject* parent);
    ~TerminationSignals() override;

    // A signal that came while only a start-up dialog's loop ran must keep the main loop from starting.
    bool requested() const { return requested_; }

private:
    void onSignal();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    bool requested_ = false;
};
