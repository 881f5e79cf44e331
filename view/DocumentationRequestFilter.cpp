#include "DocumentationRequestFilter.h"

#include "ApiList.h"

#include <QDir>
#include <QUrl>

namespace {

// The file a file: address names, as the bytes the file system sees, with "." and ".." taken out; the
// directories are byte strings too, so names that are not UTF-8 compare as they are on disk.
QByteArray FilePathBytes(const QUrl& url) {
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // Latin-1 maps every byte to one character and back, so cleaning cannot change any other byte.
    return QDir::cleanPath(QString::fromLatin1(bytes)).toLatin1();
}

} // namespace

DocumentationRequestFilter::DocumentationRequestFilter(QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent) {}

bool DocumentationRequestFilter::Allows(const QUrl& url, const std::vector<std::string>& directories) {
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
        scheme == QLatin1String("about")) {
        return true;
    }
    if (scheme != QLatin1String("file") || !url.host().isEmpty()) {
        return false;
    }
    const QByteArray path = FilePathBytes(url);
    for (const std::string& directory : directories) {
        const QByteArray inside = QByteArray::fromStdString(directory);
        if (path.startsWith(inside) || path + '/' == inside) {
            return true;
        }
    }
    return false;
}

void DocumentationRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // The API list is read and replaced on the user-interface thread, where this runs too.
    if (!Allows(info.requestUrl(), quind::CurrentApiList().directories)) {
        info.block(true);
    }
}
