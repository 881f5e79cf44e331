#include "TerminationSignals.h"

#include <QCoreApplication>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int writeEnd = -1;

// Only async-signal-safe work here: one byte into the pipe, read on the event loop.
void Notify(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(writeEnd, &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::onSignal);
    struct sigaction action {};
    action.sa_handler = Notify;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    for (int signal : kSignals)
        ::signal(signal, SIG_DFL);
    writeEnd = -1;
    for (int fd : pipe_) {
        if (fd >= 0)
            ::close(fd);
    }
}

void TerminationSignals::onSignal() {
    char bytes[16];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    requested_ = true;
    // Ends every event loop at once, a message box's or dialog's included; quit() would first ask the
    // windows to close, and an open dialog could keep the viewer running.
    QCoreApplication::exit(0);
}
