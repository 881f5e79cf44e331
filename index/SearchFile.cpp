#include "SearchFile.h"

#include "ApiList.h"
#include "DocSet.h"
#include "KeyOrder.h"
#include "Message.h"
#include "SysCall.h"

#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace quind {
namespace {

std::vector<SearchFile>& LoadedTable() {
    static std::vector<SearchFile> table;
    return table;
}

// atoi's reading: blanks, an optional sign, leading digits; nothing when the value leaves 32 bits.
std::optional<std::int32_t> LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

struct Header {
    std::int32_t count;
    std::int32_t size;
};

std::optional<Header> ParseHeader(const char (&bytes)[kHeaderSize]) {
    if (bytes[kHeaderSize - 1] != '\n')
        return std::nullopt;
    std::string_view text(bytes, kHeaderSize - 1);
    auto stampEnd = text.find('@');
    if (stampEnd == std::string_view::npos)
        return std::nullopt;
    auto countEnd = text.find('@', stampEnd + 1);
    if (countEnd == std::string_view::npos)
        return std::nullopt;
    auto sizeText = text.substr(countEnd + 1);
    sizeText = sizeText.substr(0, sizeText.find_first_of("\r\n"));
    auto count = LeadingInteger(text.substr(stampEnd + 1, countEnd - stampEnd - 1));
    auto size = LeadingInteger(sizeText);
    if (!count || !size || *count < 0 || *size < 1 || *size > kMaxTableSize)
        return std::nullopt;
    return Header{*count, *size};
}

// Cuts the table in place and checks every entry once, so that lookups can trust it: each record
// lies inside the file and fits the record buffer, and the keys are in the order the search needs.
std::optional<std::vector<IndexEntry>> ParseEntries(char* table, std::int32_t size, std::int32_t count,
                                                    off_t fileSize) {
    std::vector<IndexEntry> entries;
    entries.reserve(
        std::min<std::size_t>(static_cast<std::size_t>(count), static_cast<std::size_t>(size) / 6));
    char* pos = table;
    char* const end = table + size;
    const char* previousKey = nullptr;
    auto cut = [&](char delimiter) -> char* {
        auto* found = static_cast<char*>(std::memchr(pos, delimiter, static_cast<std::size_t>(end - pos)));
        if (!found)
            return nullptr;
        char* field = pos;
        *found = '\0';
        pos = found + 1;
        return field;
    };
    for (std::int32_t i = 0; i < count; ++i) {
        char* key = cut('@');
        if (!key || *key == '\0' || std::strlen(key) != static_cast<std::size_t>(pos - 1 - key) ||
            std::memchr(key, '\n', static_cast<std::size_t>(pos - 1 - key)))
            return std::nullopt;
        char* offsetText = cut('@');
        if (!offsetText)
            return std::nullopt;
        char* lengthText = cut('\n');
        if (!lengthText)
            return std::nullopt;
        auto offset = LeadingInteger(offsetText);
        auto length = LeadingInteger(lengthText);
        if (!offset || !length || *offset < 0 || *length < 1 || *length > kMaxRecordSize ||
            static_cast<off_t>(*offset) + *length > fileSize)
            return std::nullopt;
        if (previousKey && CompareKeys(previousKey, key) > 0)
            return std::nullopt;
        previousKey = key;
        entries.push_back(IndexEntry{key, *offset, *length});
    }
    return entries;
}

std::string SearchFilePath(const std::string& directory) {
    // The separator is always inserted, as the messages have always shown it.
    auto found = FindFileIgnoringCase(directory, "Search.txt");
    std::string name = "Search.txt";
    if (found)
        name = found->substr(found->rfind('/') + 1);
    return directory + "/" + name;
}

} // namespace

SearchFile::SearchFile(std::string directory, int fd, std::unique_ptr<char[]> tableText,
                       std::vector<IndexEntry> entries)
    : directory_(std::move(directory)), fd_(fd), tableText_(std::move(tableText)),
      entries_(std::move(entries)) {}

SearchFile::~SearchFile() {
    sys::Close(fd_);
}

SearchFile::SearchFile(SearchFile&& other) noexcept
    : directory_(std::move(other.directory_)), fd_(std::exchange(other.fd_, -1)),
      tableText_(std::move(other.tableText_)), entries_(std::move(other.entries_)) {}

SearchFile& SearchFile::operator=(SearchFile&& other) noexcept {
    if (this != &other) {
        sys::Close(fd_);
        directory_ = std::move(other.directory_);
        fd_ = std::exchange(other.fd_, -1);
        tableText_ = std::move(other.tableText_);
        entries_ = std::move(other.entries_);
    }
    return *this;
}

std::unique_ptr<SearchFile> ReadSearchFile(const std::string& directory) {
    std::string path = SearchFilePath(directory);
    int fd = sys::Open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        ShowMessage("Failed to open " + path);
        return nullptr;
    }
    auto corrupt = [&]() -> std::unique_ptr<SearchFile> {
        sys::Close(fd);
        ShowMessage("File " + path + " corrupt. Regenerate it");
        return nullptr;
    };
    char headerBytes[kHeaderSize];
    if (sys::ReadAt(fd, headerBytes, kHeaderSize, 0) != kHeaderSize)
        return corrupt();
    auto header = ParseHeader(headerBytes);
    if (!header)
        return corrupt();
    std::unique_ptr<char[]> table(new (std::nothrow) char[static_cast<std::size_t>(header->size)]);
    if (!table ||
        sys::ReadAt(fd, table.get(), static_cast<std::size_t>(header->size), kHeaderSize) != header->size)
        return corrupt();
    auto entries = ParseEntries(table.get(), header->size, header->count, sys::FileSize(fd));
    if (!entries)
        return corrupt();
    return std::make_unique<SearchFile>(directory, fd, std::move(table), std::move(*entries));
}

bool LoadSearchFiles() {
    CloseSearchFiles();
    ApiListStore* store = CurrentApiListStore();
    auto value = store ? store->ReadApis() : std::nullopt;
    if (!ReadApiList(value ? std::optional<std::string_view>(*value) : std::nullopt))
        return false;
    for (const auto& directory : CurrentApiList().directories) {
        if (auto file = ReadSearchFile(directory))
            LoadedTable().push_back(std::move(*file));
    }
    return true;
}

void CloseSearchFiles() {
    LoadedTable().clear();
}

const std::vector<SearchFile>& LoadedSearchFiles() {
    return LoadedTable();
}

int LoadedSearchFileCount() {
    return static_cast<int>(LoadedTable().size());
}

} // namespace quind
