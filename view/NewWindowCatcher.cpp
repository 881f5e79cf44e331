#include "NewWindowCatcher.h"

#include "DesktopLinks.h"
#include "HelpPage.h"

NewWindowCatcher::NewWindowCatcher(HelpPage* opener)
    : QWebEnginePage(opener->profile(), opener), opener_(opener) {}

bool NewWindowCatcher::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!isMainFrame || url.isEmpty() || url == QUrl(QStringLiteral("about:blank"))) {
        return true; // the new window's own blank start; the address it was opened for follows
    }
    if (url.isLocalFile()) {
        emit opener_->openInView(url);
    } else if (type == NavigationTypeLinkClicked && IsDesktopScheme(url)) {
        OpenOnDesktop(url);
    }
    deleteLater();
    return false;
}
