#pragma once

#include "ApiList.h"
#include "Message.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quind::build::test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir final {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Copies the named fixture under tests/builder/fixtures into TEMP; returns it as a folder text ending in '/'.
std::string CopyFixture(const std::string& name, const TempDir& temp);

std::string ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::string& bytes);

struct ProgramRun {
    int status = -1; // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs the real BuildQuind with ARGS, each one argument; with a LAUNCHER (a program and its
// arguments, such as setpriv) BuildQuind runs under it.
ProgramRun RunBuildQuind(const std::vector<std::string>& args, const std::vector<std::string>& launcher = {});

// Loads DIRECTORY's Search.txt with the index library, as the viewer does; every message shown
// while loading is kept.
class LoadedIndex final : public ApiListStore {
public:
    explicit LoadedIndex(const std::string& directory);
    ~LoadedIndex() override;
    LoadedIndex(const LoadedIndex&) = delete;
    LoadedIndex& operator=(const LoadedIndex&) = delete;
    std::optional<std::string> ReadApis() override { return apis_; }
    bool WriteApis(const std::string& value) override {
        apis_ = value;
        return true;
    }

    bool loaded() const;
    const std::vector<std::string>& messages() const { return messages_; }
    // The display and url of every hit for WORD, in the order the viewer lists them.
    std::vector<std::pair<std::string, std::string>> Hits(const std::string& word) const;

private:
    std::string apis_;
    std::vector<std::string> messages_;
    ApiListStore* previousStore_;
    MessageHandler previousHandler_;
};

struct Record {
    std::string key;
    std::string first;
    std::string display;
    std::string url;
};

// Every entry of a Search.txt with its record, read straight from the bytes.
std::vector<Record> ReadRecords(const std::string& searchFileBytes);

// The addresses of RECORDS whose page is missing under DIRECTORY or lacks the anchor (an id or a
// name, compared after undoing percent escapes and entities).
std::vector<std::string> BrokenAddresses(const std::string& directory, const std::vector<Record>& records);

} // namespace quind::build::test
