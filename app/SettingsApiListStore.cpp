#include "SettingsApiListStore.h"

#include "SettingsFile.h"

#include <QStringList>

namespace {
const QString kApis = QStringLiteral("APIs");
}

std::optional<std::string> SettingsApiListStore::ReadApis() {
    SettingsFile settings;
    QVariant value = settings.value(kApis);
    if (!value.isValid())
        return std::nullopt;
    // Written by hand without quotes, a value with commas reads back as a list: put its commas back.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toStdString();
}

bool SettingsApiListStore::WriteApis(const std::string& value) {
    SettingsFile settings;
    if (value.empty())
        settings.remove(kApis);
    else
        settings.setValue(kApis, QString::fromStdString(value));
    return settings.save();
}
