#pragma once

#include <QSettings>

// The viewer's settings file, $XDG_CONFIG_HOME/Tessal/Quind.conf, read with the system-wide
// /etc/xdg/Tessal/Quind.conf beneath it. QSettings replaces the file atomically when it writes.
class SettingsFile final : public QSettings {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsFile)

public:
    explicit SettingsFile(QObject* parent = nullptr);

    // Writes pending changes; false when the file could not be written.
    bool save();
};
