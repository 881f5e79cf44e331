#pragma once

#include <QString>
#include <QUrl>

class QWidget;

inline const QString kClassFrame = QStringLiteral("classFrame");

// What query resolution needs of the browser. CQuindServerView is the real one.
class HelpBrowser {
public:
    virtual ~HelpBrowser() = default;

    // Shows URL in the view, or, with a TARGETFRAME, in that frame of the page shown; when the page has no
    // such frame, in the view itself. NOHISTORY keeps the view's Back and Forward list unchanged as far as
    // the engine allows.
    virtual void navigate(const QUrl& url, const QString& targetFrame, bool noHistory) = 0;
    // True from the start of a page load until it has finished or failed.
    virtual bool isLoading() const = 0;
    // Dispatches events until the load under way has finished or failed, or a safety limit has passed.
    // Handlers run meanwhile, so a nested query can run inside it.
    virtual void pump() = 0;
    // The window that owns the dialogs query resolution opens; may be null.
    virtual QWidget* dialogParent() = 0;
};
