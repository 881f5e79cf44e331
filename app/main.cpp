#include "CMainFrame.h"
#include "CQuindServerApp.h"
#include "DocSet.h"
#include "Images.h"
#include "LookupRequestServer.h"
#include "MessageBoxes.h"
#include "SettingsApiListStore.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <unistd.h>

#include <vector>

int main(int, char** argv) {
    // The viewer takes no options, Qt's own (-style, -qwindowtitle ...) included: only the program's name
    // goes on. The browser engine's sandbox cannot run as root; anyone else keeps it.
    std::vector<char*> args{argv[0]};
    char engineArgs[] = "--webEngineArgs";
    char noSandbox[] = "--no-sandbox";
    if (geteuid() == 0) {
        args.push_back(engineArgs);
        args.push_back(noSandbox);
    }
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(count, args.data());
    QApplication::setApplicationName(QStringLiteral("QuindServer"));
    QApplication::setDesktopFileName(QStringLiteral("quindaloo"));
    QApplication::setWindowIcon(quind::ProgramIcon());

    SettingsApiListStore apiList;
    quind::SetApiListStore(&apiList);
    quind::SetMessageHandler(ShowMessageBox);
    quind::SetDocumentOpener([](const std::string& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    });

    CQuindServerApp app;
    TerminationSignals termination(nullptr);
    {
        // Claimed before the window exists: launchers then wait for this viewer instead of starting one.
        quind::LookupRequestServer requests(nullptr);
        CMainFrame frame(app);
        QObject::connect(&requests, &quind::LookupRequestServer::LookupRequested, &frame,
                         &CMainFrame::OnCopyData);
        app.InitInstance(frame);
        // The title is "Quindaloo" now: from here on launchers find this viewer.
        requests.Listen();
        if (!termination.requested())
            QApplication::exec();
    }
    app.WriteSettings();
    return 0;
}
