#pragma once

#include <QWebEnginePage>

class HelpPage;

// Stands in for the new window a link asks for: it takes the first real address, hands a documentation
// page to the help page's view, a clicked web link to the desktop, and then deletes itself.
class NewWindowCatcher final : public QWebEnginePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewWindowCatcher)

public:
    explicit NewWindowCatcher(HelpPage* opener);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    HelpPage* opener_;
};
