#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include <string>
#include <vector>

// Keeps documentation pages to the documentation: every request the engine makes for a page, a frame, a
// resource, a script's fetch or a socket is refused unless it reads a file inside a registered API
// directory or carries its own data (data:, blob:, about:). Links to the web still reach the desktop's
// browser: that decision is made before a request exists (HelpPage::acceptNavigationRequest).
class DocumentationRequestFilter final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentationRequestFilter)

public:
    explicit DocumentationRequestFilter(QObject* parent);

    // Whether URL may be requested while DIRECTORIES (each ending with '/') are registered.
    static bool Allows(const QUrl& url, const std::vector<std::string>& directories);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};
