#pragma once

#include <QString>
#include <QWebEnginePage>

// The page the help view shows. It decides where each navigation goes: documentation (file:) stays in the
// view, a clicked link to the web or to mail goes to the desktop, anything else is not followed. It also
// reports every finished navigation of the page and of each of its frames.
class HelpPage final : public QWebEnginePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpPage)

public:
    explicit HelpPage(QObject* parent);

    // Whether the view may show URL.
    static bool StaysInView(const QUrl& url);

signals:
    // A document of the page or of one of its frames has been loaded and parsed.
    void navigationCompleted(const QUrl& url);
    // A link asked for a new window to show URL, a documentation page; the view shows it itself.
    void openInView(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceId) override;

private:
    void installNavigationReporter();

    // Begins each report; page scripts run in another world and cannot see it.
    const QString reportPrefix_;
};
