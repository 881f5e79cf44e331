#include "HelpPage.h"

#include "DesktopLinks.h"
#include "DocumentationRequestFilter.h"
#include "NewWindowCatcher.h"

#include <QUuid>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

const QString kReporterName = QStringLiteral("quind-navigation");

} // namespace

HelpPage::HelpPage(QObject* parent)
    : QWebEnginePage(parent),
      reportPrefix_(QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char(' ')) {
    // Documentation sets need scripts (Javadoc's search and navigation) but no access to the network.
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    setUrlRequestInterceptor(new DocumentationRequestFilter(this));
    installNavigationReporter();
}

bool HelpPage::StaysInView(const QUrl& url) {
    return url.isLocalFile() || url.scheme() == QLatin1String("about");
}

void HelpPage::installNavigationReporter() {
    // The engine signals the end of loads of the page as a whole only; a frame's navigation is seen by a
    // script that runs in every frame, in a world of its own, when its document is ready.
    QWebEngineScript reporter;
    reporter.setName(kReporterName);
    reporter.setWorldId(QWebEngineScript::ApplicationWorld);
    reporter.setInjectionPoint(QWebEngineScript::DocumentReady);
    reporter.setRunsOnSubFrames(true);
    reporter.setSourceCode(QStringLiteral("console.info(%1 + location.href);")
                               .arg(QLatin1Char('"') + reportPrefix_ + QLatin1Char('"')));
    scripts().insert(reporter);
}

bool HelpPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (StaysInView(url)) {
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
    if (type == NavigationTypeLinkClicked && IsDesktopScheme(url)) {
        OpenOnDesktop(url);
    }
    return false;
}

QWebEnginePage* HelpPage::createWindow(WebWindowType) {
    return new NewWindowCatcher(this);
}

void HelpPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                        int lineNumber, const QString& sourceId) {
    if (sourceId == QLatin1String("userscript:") + kReporterName && message.startsWith(reportPrefix_)) {
        // The engine's own error pages report too; the view names a failed load by its address instead.
        const QUrl url(message.mid(reportPrefix_.size()));
        if (StaysInView(url)) {
            emit navigationCompleted(url);
        }
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceId);
}
