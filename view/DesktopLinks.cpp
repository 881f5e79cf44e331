/*
 * Passes addresses to one process-wide handler, which uses QDesktopServices until SetDesktopOpener
 * swaps in another.
 */
#include "DesktopLinks.h"

#include <QDesktopServices>

#include <utility>

namespace {

DesktopOpener& BoundOpener() {
    static DesktopOpener opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

} // namespace

DesktopOpener SetDesktopOpener(DesktopOpener opener) {
    return std::exchange(BoundOpener(), std::move(opener));
}

void OpenOnDesktop(const QUrl& url) {
    // With an empty opener bound, addresses are dropped; calling an empty std::function would
    // throw.
    if (BoundOpener()) {
        BoundOpener()(url);
    }
}

bool IsDesktopScheme(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp") || scheme == QLatin1String("mailto");
}
