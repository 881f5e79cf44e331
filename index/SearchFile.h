#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quind {

inline constexpr int kHeaderSize = 32;
inline constexpr int kMaxTableSize = 8 * 1024 * 1024;
inline constexpr int kMaxRecordSize = 2000;

struct IndexEntry {
    const char* key; // points into the owning SearchFile's table text
    std::int32_t offset;
    std::int32_t length;
};

// One loaded Search.txt: the entry table in memory, the records read on demand from the open file.
class SearchFile final {
public:
    SearchFile(std::string directory, int fd, std::unique_ptr<char[]> tableText,
               std::vector<IndexEntry> entries);
    ~SearchFile();
    SearchFile(SearchFile&& other) noexcept;
    SearchFile& operator=(SearchFile&& other) noexcept;
    SearchFile(const SearchFile&) = delete;
    SearchFile& operator=(const SearchFile&) = delete;

    const std::string& directory() const { return directory_; }
    int fd() const { return fd_; }
    const std::vector<IndexEntry>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }

private:
    std::string directory_;
    int fd_;
    std::unique_ptr<char[]> tableText_;
    std::vector<IndexEntry> entries_;
};

// Opens and checks DIRECTORY/Search.txt. On failure the user has been told ("Failed to open %s",
// "File %s corrupt. Regenerate it") and nothing is returned.
std::unique_ptr<SearchFile> ReadSearchFile(const std::string& directory);

// Reads the API list from the bound ApiListStore and loads each directory's index, in order.
// False when the list is missing or empty (the table then stays empty).
bool LoadSearchFiles();
void CloseSearchFiles();

const std::vector<SearchFile>& LoadedSearchFiles();
int LoadedSearchFileCount();

} // namespace quind
