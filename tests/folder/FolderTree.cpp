/*
 * Builds a test's files and folders below one temporary directory; relative names go through Path,
 * so they land under the root.
 */
#include "FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// Members are initialised in declaration order, so dir_ must stay declared before root_, which is
// computed from it.
FolderTree::FolderTree() : root_(QDir::cleanPath(dir_.path())) {}

QString FolderTree::Path(const QString& relative) const {
    return root_ + QLatin1Char('/') + relative;
}

QString FolderTree::Expand(QString text) const {
    return text.replace(QStringLiteral("{R}"), root_);
}

void FolderTree::Folder(const QString& relative) const {
    ASSERT_TRUE(QDir().mkpath(Path(relative)));
}

void FolderTree::File(const QString& relative, const QByteArray& content) const {
    QFile file(Path(relative));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

bool FolderTree::IsFolder(const QString& relative) const {
    return QFileInfo(Path(relative)).isDir();
}
