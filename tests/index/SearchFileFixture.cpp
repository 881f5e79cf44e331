/*
 * Builds Search.txt files and the surroundings in which the index tests load them. SearchFileBytes
 * lays out header, table and records so that sizes and offsets agree, WriteFile stores the bytes
 * unchanged, and TempDir supplies the directories. LoadingScope replaces the process-wide
 * directory list and message handler while it lives and puts the former ones back, so scopes must
 * end in reverse order of their creation.
 */
#include "SearchFileFixture.h"

#include "KeyOrder.h"
#include "SearchFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace quind::test {

std::string SearchFileBytes(std::vector<FixtureEntry> entries, long long stamp) {
    // The sort is stable so that entries with equal keys keep the caller's order, which the lookup
    // tests rely on.
    std::stable_sort(entries.begin(), entries.end(), [](const FixtureEntry& a, const FixtureEntry& b) {
        return CompareKeys(a.key, b.key) < 0;
    });
    std::vector<std::string> records;
    std::size_t tableSize = 0;
    for (const auto& e : entries) {
        records.push_back(e.key + "@" + e.display + "@" + e.url + "\r\n");
        // Key, '@', ten offset digits, '@', the length's digits and a line feed. Key "k" with a
        // 12-byte record takes 1 + 1 + 10 + 1 + 2 + 1 = 16 bytes, which puts the first record at
        // 32 + 16 = 48.
        tableSize += e.key.size() + 1 + 10 + 1 + std::to_string(records.back().size()).size() + 1;
    }
    // Offsets are written with ten digits so the table's size is known before the records are placed.
    std::string table;
    std::size_t offset = kHeaderSize + tableSize;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string digits = std::to_string(offset);
        table += entries[i].key + "@" + std::string(10 - digits.size(), '0') + digits + "@" +
                 std::to_string(records[i].size()) + "\n";
        offset += records[i].size();
    }
    std::string header =
        std::to_string(stamp) + "@" + std::to_string(entries.size()) + "@" + std::to_string(table.size());
    header.resize(kHeaderSize - 1, ' ');
    header += '\n';
    std::string bytes = header + table;
    for (const auto& r : records)
        bytes += r;
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quind-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A directory whose rights a test took away could not be emptied. Errors are swallowed because
    // a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::ApiDir(const std::string& name) const {
    auto dir = path_ / name;
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

LoadingScope::LoadingScope()
    : previousStore_(SetApiListStore(this)),
      previousHandler_(SetMessageHandler([this](const std::string& text, MessageButtons, MessageIcon) {
          messages.push_back(text);
          return MessageAnswer::Ok;
      })) {}

LoadingScope::~LoadingScope() {
    // Loaded files outlive the call that loaded them, so they are closed here to let the next test
    // start with none.
    CloseSearchFiles();
    SetApiListStore(previousStore_);
    SetMessageHandler(previousHandler_);
}

} // namespace quind::test
