#include "BusyIndexBuild.h"

#include "DocSet.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

namespace quind {
namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Swallows every input event that reaches the application while it is installed.
class InputDrain final : public QObject {
public:
    InputDrain() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDrain() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputDrain(const InputDrain&) = delete;
    InputDrain& operator=(const InputDrain&) = delete;

    bool eventFilter(QObject*, QEvent* event) override {
        if (!IsUserInput(event->type()))
            return false;
        // An accepted override keeps a key from triggering a shortcut before it is swallowed.
        event->accept();
        return true;
    }
};

// Delivers what queued up during the wait (window-system events and posted events) with the input
// among it swallowed. Timers and socket notifiers wait for the event loop as usual, so nothing else
// (a lookup request, say) runs in here.
void DiscardQueuedInput() {
    const InputDrain drain;
    const auto flags = QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    QCoreApplication::processEvents(flags);
    // Input read from the window system in the first pass is posted and delivered in the second.
    QCoreApplication::processEvents(flags);
}

} // namespace

void RunIndexBuilderBusy(const std::string& directory) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RunIndexBuilder(directory);
    QGuiApplication::restoreOverrideCursor();
    DiscardQueuedInput();
}

} // namespace quind
