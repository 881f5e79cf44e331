/*
 * Parses the bar notation into names and patterns, taking the parts in pairs.
 */
#include "FileTypes.h"

namespace quind {

QList<FileType> PickerFileTypes(const QString& extra) {
    const QString text = QStringLiteral("Show Folders Only|.|") +
                         (extra.isEmpty() ? QStringLiteral("All Files (*.*)|*.*||") : extra);
    const QStringList parts = text.split(QLatin1Char('|'));
    QList<FileType> types;
    // Empty EXTRA gives six parts, the last two empty, so the loop stops at i = 4 with two types.
    // The size test drops a last name that has no pattern part.
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        FileType type{parts[i], {}};
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // "." matches no file name: the folders-only entry. "*.*" means every file, dotted or not.
            if (pattern == QLatin1String("."))
                continue;
            type.patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        types << type;
    }
    return types;
}

} // namespace quind
