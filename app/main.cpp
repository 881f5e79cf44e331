#include "CMainFrame.h"
#include "CQuindServerApp.h"
#include "DocSet.h"
#include "Images.h"
#include "LookupRequestServer.h"
#include "MessageBoxes.h"
#include "SettingsApiListStore.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <vector>

int main(int argc, char** argv) {
    // The browser engine's sandbox cannot run as root; anyone else keeps it. The engine takes its own
    // switches from the command line only after --webEngineArgs.
    std::vector<char*> args(argv, argv + argc);
    char engineArgs[] = "--webEngineArgs";
    char noSandbox[] = "--no-sandbox";
    if (geteuid() == 0) {
        if (std::find_if(args.begin(), args.end(), [](const char* arg) {
                return std::strcmp(arg, "--webEngineArgs") == 0;
            }) == args.end())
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

    // Arguments are not options: the viewer starts the same way whatever it is given.
    CQuindServerApp app;
    {
        // Claimed before the window exists: launchers then wait for this viewer instead of starting one.
        quind::LookupRequestServer requests(nullptr);
        CMainFrame frame(app);
        QObject::connect(&requests, &quind::LookupRequestServer::LookupRequested, &frame,
                         &CMainFrame::OnCopyData);
        app.InitInstance(frame);
        // The title is "Quindaloo" now: from here on launchers find this viewer.
        requests.Listen();
        QApplication::exec();
    }
    app.WriteSettings();
    return 0;
}
