#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quind {

// One entry of the picker's file-type list; no patterns means folders only.
struct FileType {
    QString name;
    QStringList patterns;
};

// The picker's list: "Show Folders Only" first, then EXTRA in bar notation ("Name|*.a;*.b|...||"),
// or "All Files (*.*)" when EXTRA is empty.
QList<FileType> PickerFileTypes(const QString& extra);

} // namespace quind
