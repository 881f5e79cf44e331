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
    // Directory names that are not UTF-8 are kept as the bytes they are (see WriteApis).
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toStdString();
}

bool SettingsApiListStore::WriteApis(const std::string& value) {
    SettingsFile settings;
    if (value.empty())
        settings.remove(kApis);
    else if (const QString text = QString::fromStdString(value); text.toStdString() == value)
        settings.setValue(kApis, text);
    else
        // A name that is not UTF-8 would come back with replacement characters as text.
        settings.setValue(kApis, QByteArray::fromStdString(value));
    return settings.save();
}
