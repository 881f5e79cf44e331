#include "SearchFile.h"

#include "ApiList.h"
#include "DocSet.h"
#include "KeyOrder.h"
#include "Message.h"
#include "SysCall.h"

#include <cstring>
#include <fcntl.h>
#include <future>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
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

// Reads a number field the way atoi would, then moves POS past the field's DELIMITER. A field may
// not run past the end of its line.
std::optional<std::int32_t> NumberField(char*& pos, char* end, char delimiter) {
    char* field = pos;
    while (pos < end && *pos != delimiter) {
        if (*pos == '\n')
            return std::nullopt;
        ++pos;
    }
    if (pos == end)
        return std::nullopt;
    auto value = LeadingInteger(std::string_view(field, static_cast<std::size_t>(pos - field)));
    ++pos;
    return value;
}

// Key order over keys of known length; sorted neighbours share long prefixes, so the equal bytes are
// skipped before the folding comparison.
bool InKeyOrder(std::string_view previous, std::string_view key) {
    std::size_t n = std::min(previous.size(), key.size());
    std::size_t same = 0;
    while (same < n && previous[same] == key[same])
        ++same;
    return CompareKeys(previous.substr(same), key.substr(same)) <= 0;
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
    std::string_view previous;
    for (std::int32_t i = 0; i < count; ++i) {
        char* key = pos;
        while (pos < end && *pos != '@') {
            if (*pos == '\n' || *pos == '\0')
                return std::nullopt;
            ++pos;
        }
        if (pos == end || pos == key)
            return std::nullopt;
        std::string_view keyText(key, static_cast<std::size_t>(pos - key));
        *pos++ = '\0';
        auto offset = NumberField(pos, end, '@');
        auto length = offset ? NumberField(pos, end, '\n') : std::nullopt;
        if (!length || *offset < 0 || *length < 1 || *length > kMaxRecordSize ||
            static_cast<off_t>(*offset) + *length > fileSize)
            return std::nullopt;
        if (i > 0 && !InKeyOrder(previous, keyText))
            return std::nullopt;
        previous = keyText;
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

namespace {

// A file read without telling the user, so that several can be read at once and the messages still
// come in list order.
struct OpenedSearchFile {
    std::unique_ptr<SearchFile> file;
    std::string failure;
};

OpenedSearchFile OpenSearchFile(const std::string& directory) {
    std::string path = SearchFilePath(directory);
    int fd = sys::Open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return {nullptr, "Failed to open " + path};
    auto corrupt = [&]() -> OpenedSearchFile {
        sys::Close(fd);
        return {nullptr, "File " + path + " corrupt. Regenerate it"};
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
    return {std::make_unique<SearchFile>(directory, fd, std::move(table), std::move(*entries)), {}};
}

// Each file is read on a thread of its own: parsing twenty full tables one after another would keep
// the user waiting several times longer than reading them does.
std::vector<OpenedSearchFile> OpenSearchFiles(const std::vector<std::string>& directories) {
    std::vector<std::future<OpenedSearchFile>> pending;
    for (const auto& directory : directories) {
        try {
            pending.push_back(std::async(std::launch::async, OpenSearchFile, std::cref(directory)));
        } catch (const std::system_error&) {
            pending.push_back(std::async(std::launch::deferred, OpenSearchFile, std::cref(directory)));
        }
    }
    std::vector<OpenedSearchFile> opened;
    for (auto& result : pending)
        opened.push_back(result.get());
    return opened;
}

} // namespace

std::unique_ptr<SearchFile> ReadSearchFile(const std::string& directory) {
    auto opened = OpenSearchFile(directory);
    if (!opened.file)
        ShowMessage(opened.failure);
    return std::move(opened.file);
}

bool LoadSearchFiles() {
    CloseSearchFiles();
    ApiListStore* store = CurrentApiListStore();
    auto value = store ? store->ReadApis() : std::nullopt;
    if (!ReadApiList(value ? std::optional<std::string_view>(*value) : std::nullopt))
        return false;
    for (auto& opened : OpenSearchFiles(CurrentApiList().directories)) {
        if (opened.file)
            LoadedTable().push_back(std::move(*opened.file));
        else
            ShowMessage(opened.failure);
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
