// The browser engine's own start, for comparison with the viewer's: one QWebEngineView in a window titled
// "Quindaloo", with no page, started the way the viewer starts the engine.
#include <QApplication>
#include <QWebEngineView>

#include <unistd.h>

#include <vector>

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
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
    QWebEngineView view;
    view.setWindowTitle(QStringLiteral("Quindaloo"));
    view.resize(960, 720);
    view.show();
    return QApplication::exec();
}
