#pragma once

#include "ApiList.h"
#include "Message.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quind::test {

struct FixtureEntry {
    std::string key;
    std::string display;
    std::string url;
};

// The bytes of a well-formed Search.txt holding ENTRIES (sorted here) with the given stamp.
std::string SearchFileBytes(std::vector<FixtureEntry> entries, long long stamp = 0);

void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// A fresh temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // A subdirectory, created, as an API directory text ending with '/'.
    std::string ApiDir(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Binds an in-memory APIs value and records every message shown, for the life of the object.
class LoadingScope : public ApiListStore {
public:
    LoadingScope();
    ~LoadingScope() override;
    std::optional<std::string> ReadApis() override { return apis; }
    bool WriteApis(const std::string& value) override {
        apis = value;
        return true;
    }

    std::optional<std::string> apis;
    std::vector<std::string> messages;

private:
    ApiListStore* previousStore_;
    MessageHandler previousHandler_;
};

} // namespace quind::test
