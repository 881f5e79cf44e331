// The viewer's window with its request server, reached through the socket by the real CallQuind.

#include "AppTestSupport.h"
#include "CMainFrame.h"
#include "CQuindServerApp.h"
#include "CQuindServerView.h"
#include "LookupRequestServer.h"
#include "SearchFile.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One viewer as main starts it, on a copy of the sample set, listening on a runtime folder of its own.
class Viewer final {
public:
    Viewer() : store_(sample_.directory()) {
        // The runtime folder and the list store have to be in place before the application, server
        // and window are built and started below.
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        quind::SetApiListStore(&store_);
        app = std::make_unique<CQuindServerApp>();
        requests = std::make_unique<quind::LookupRequestServer>(nullptr);
        frame = std::make_unique<CMainFrame>(*app);
        // The window is connected and set up before Listen, so a request that gets through already
        // has its receiver.
        QObject::connect(requests.get(), &quind::LookupRequestServer::LookupRequested, frame.get(),
                         &CMainFrame::OnCopyData);
        app->InitInstance(*frame);
        listening = requests->Listen();
    }
    ~Viewer() {
        // The window goes first, as it was built on *app and receives the server's signal. The
        // store pointer is cleared in this body because store_ itself is destroyed right after it.
        frame.reset();
        requests.reset();
        quind::CloseSearchFiles();
        quind::SetApiListStore(nullptr);
    }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // CallQuind with COMMANDLINE, running on its own while the test goes on.
    std::unique_ptr<QProcess> callQuind(const QString& commandLine) const {
        auto launcher = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        launcher->setProcessEnvironment(environment);
        launcher->setProcessChannelMode(QProcess::ForwardedChannels);
        // The braces make a list of one, so the command line reaches the launcher as a single
        // argument even if it contains spaces.
        launcher->start(QStringLiteral(CALLQUIND_PATH), {commandLine});
        return launcher;
    }
    QStringList history() const {
        QStringList items;
        for (int i = 0; i < frame->searchBox()->count(); ++i)
            items << frame->searchBox()->itemText(i);
        return items;
    }

    // These three stay null until the constructor body fills them, since the members they rely on
    // are declared further down and so are initialised later.
    std::unique_ptr<CQuindServerApp> app;
    std::unique_ptr<quind::LookupRequestServer> requests;
    std::unique_ptr<CMainFrame> frame;
    bool listening = false;

private:
    TemporarySettings settings_;
    QTemporaryDir runtime_;
    SampleSet sample_;
    MemoryApiListStore store_;
};

// Stands in for the message box: records the text and keeps the box open while WHILEOPEN runs.
class HeldMessages final {
public:
    // whileOpen runs inside the handler, so the code that raised the message can't go on until it
    // returns. The handler keeps a pointer to this object, which is why copying is ruled out and
    // the destructor puts the earlier handler back.
    explicit HeldMessages(std::function<void()> whileOpen) {
        before_ = quind::SetMessageHandler(
            [this, whileOpen](const std::string& text, quind::MessageButtons, quind::MessageIcon) {
                // Recorded before whileOpen runs, so the text is there even while the message
                // counts as open.
                texts.push_back(text);
                whileOpen();
                return quind::MessageAnswer::Ok;
            });
    }
    ~HeldMessages() { quind::SetMessageHandler(before_); }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    std::vector<std::string> texts;

private:
    quind::MessageHandler before_;
};

} // namespace

class LookupRequestWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void aWordFoundOnceShowsItsPageAndEntersTheHistory() {
        Viewer viewer;
        QVERIFY(viewer.listening);
        auto launcher = viewer.callQuind(QStringLiteral("text.Token"));
        // The repeated check turns the event loop, which both serves the request in this process
        // and notices the launcher's end.
        QTRY_VERIFY_WITH_TIMEOUT(launcher->state() == QProcess::NotRunning, 20000);
        QCOMPARE(launcher->exitCode(), 0);
        // The page loads on its own time and may finish after the launcher has gone, so the title
        // is waited for separately. "text.Token" was asked for, but the title and the history show
        // only "Token".
        QTRY_COMPARE_WITH_TIMEOUT(viewer.frame->windowTitle(), QStringLiteral("Quindaloo - Token"), 20000);
        QVERIFY(viewer.history().contains(QStringLiteral("Token")));
        QVERIFY(viewer.frame->isActiveWindow());
        QWidget* focus = QApplication::focusWidget();
        // The focus may sit on the view itself or on a widget inside it; both count.
        QVERIFY(focus == viewer.frame->activeView() || viewer.frame->activeView()->isAncestorOf(focus));
    }

    void aWordNobodyIndexesKeepsTheSenderWaitingUntilTheMessageIsAnswered() {
        Viewer viewer;
        QVERIFY(viewer.listening);
        const QStringList historyBefore = viewer.history();
        // Declared before the handler that refers to it. The handler can run only once the event
        // loop turns, and by then the assignment below has been made.
        std::unique_ptr<QProcess> launcher;
        bool waitedWhileOpen = false;
        HeldMessages messages([&] {
            // The box is open: however long the user takes, the sender waits.
            QTest::qWait(500);
            waitedWhileOpen = launcher->state() == QProcess::Running;
        });
        launcher = viewer.callQuind(QStringLiteral("Nowhere"));
        QTRY_VERIFY_WITH_TIMEOUT(launcher->state() == QProcess::NotRunning, 20000);
        QCOMPARE(launcher->exitCode(), 0);
        QCOMPARE(messages.texts, std::vector<std::string>{"No help for Nowhere"});
        QVERIFY(waitedWhileOpen);
        // A word that was not found must leave the history exactly as it was.
        QCOMPARE(viewer.history(), historyBefore);
    }

    void aMinimisedWindowComesForwardForAWord() {
        Viewer viewer;
        viewer.frame->showMinimized();
        // The window has to be minimised for certain before the word is sent; otherwise the checks
        // at the end would prove nothing.
        QTRY_VERIFY(viewer.frame->isMinimized());
        auto launcher = viewer.callQuind(QStringLiteral("Token"));
        QTRY_VERIFY_WITH_TIMEOUT(launcher->state() == QProcess::NotRunning, 20000);
        QVERIFY(!viewer.frame->isMinimized());
        QVERIFY(viewer.frame->isVisible());
    }

    void aWordSentWhileAMessageIsOpenIsHandledOnceTheMessageIsAnswered() {
        Viewer viewer;
        std::unique_ptr<QProcess> second;
        QString titleWhileOpen;
        HeldMessages messages([&] {
            // Starts the second launcher only once, even if another message should appear. Such a
            // message would still be recorded and fail the comparison of texts below.
            if (second)
                return;
            second = viewer.callQuind(QStringLiteral("Token"));
            // Gives the second word a full second to arrive while the message is open. The title
            // taken afterwards shows whether it was handled too early.
            QTest::qWait(1000);
            titleWhileOpen = viewer.frame->windowTitle();
        });
        auto first = viewer.callQuind(QStringLiteral("Nowhere"));
        // second is null until the message has opened, so it is tested before its state is read.
        QTRY_VERIFY_WITH_TIMEOUT(first->state() == QProcess::NotRunning && second &&
                                     second->state() == QProcess::NotRunning,
                                 30000);
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(titleWhileOpen != QStringLiteral("Quindaloo - Token"));
        QTRY_COMPARE_WITH_TIMEOUT(viewer.frame->windowTitle(), QStringLiteral("Quindaloo - Token"), 20000);
        QCOMPARE(messages.texts, std::vector<std::string>{"No help for Nowhere"});
    }
};

int main(int argc, char** argv) {
    LookupRequestWindowTest test;
    return RunAppTest(test, argc, argv);
}

#include "LookupRequestWindowTest.moc"
