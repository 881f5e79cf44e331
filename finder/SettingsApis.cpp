#include "SettingsApis.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace quind::finder {

std::optional<std::string> ReadApisSetting() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessal"),
                       QStringLiteral("Quind"));
    QVariant value = settings.value(QStringLiteral("APIs"));
    // A value written by hand without quotes arrives cut at its commas; joined, it is the text again.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    if (value.typeId() == QMetaType::QString)
        return value.toString().toStdString();
    return std::nullopt;
}

} // namespace quind::finder
