#pragma once

#include "DocItem.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace quind::build {

// Where everything of one Search.txt goes: a header, the entry table sorted by key, then one record
// per item that all of its keys share.
class SearchFileLayout final {
public:
    struct Entry {
        // The key's first 16 bytes folded, so that most comparisons are one or two: qualified keys
        // share long beginnings ("java.util.").
        std::uint64_t prefix;
        std::uint64_t prefix2;
        std::uint32_t item;
        std::uint32_t keyStart; // the key is items[item].name from here
    };

    // False with a message when the entry table would not fit the format's 8 MiB. The items'
    // texts must outlive the layout.
    bool Plan(std::vector<DocItem> items, std::time_t stamp, std::string& error);

    std::string Header() const;
    // Appends the table line of entry I, or the record of item I.
    void AppendTableLine(std::size_t i, std::string& out) const;
    void AppendRecord(std::size_t i, std::string& out) const;

    std::size_t entryCount() const { return entries_.size(); }
    std::size_t itemCount() const { return items_.size(); }
    std::uint64_t tableSize() const { return tableSize_; }
    std::uint64_t fileSize() const { return fileSize_; }
    std::string_view Key(std::size_t entry) const;
    std::size_t rejected() const { return rejected_; }

private:
    std::vector<DocItem> items_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> recordOffsets_;
    std::vector<std::uint32_t> recordLengths_;
    std::time_t stamp_ = 0;
    std::uint64_t tableSize_ = 0;
    std::uint64_t fileSize_ = 0;
    std::size_t rejected_ = 0;
};

} // namespace quind::build
