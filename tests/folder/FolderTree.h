#pragma once

#include <QString>
#include <QTemporaryDir>
#include <ostream>

// A temporary folder tree; paths are given relative to its root.
class FolderTree final {
public:
    FolderTree();
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    // The root, absolute, without a trailing '/'.
    const QString& root() const { return root_; }
    QString Path(const QString& relative) const;
    // Replaces every "{R}" in TEXT by the root.
    QString Expand(QString text) const;

    void Folder(const QString& relative) const;
    void File(const QString& relative, const QByteArray& content = {}) const;
    bool IsFolder(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QString root_;
};

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
