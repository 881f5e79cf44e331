#pragma once

#include "ApiList.h"

// The API list's value `APIs` in the settings file.
class SettingsApiListStore final : public quind::ApiListStore {
public:
    SettingsApiListStore() = default;
    SettingsApiListStore(const SettingsApiListStore&) = delete;
    SettingsApiListStore& operator=(const SettingsApiListStore&) = delete;

    std::optional<std::string> ReadApis() override;
    // An empty list removes the value. False when the settings file could not be written.
    bool WriteApis(const std::string& value) override;
};
