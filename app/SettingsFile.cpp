/*
 * Names the file for QSettings; save() syncs first, so that status() covers the pending write.
 */
#include "SettingsFile.h"

SettingsFile::SettingsFile(QObject* parent)
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessal"),
                QStringLiteral("Quind"), parent) {}

bool SettingsFile::save() {
    sync();
    return status() == QSettings::NoError;
}
