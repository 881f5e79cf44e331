#include "SearchFileLayout.h"

#include "KeyOrder.h"
#include "SearchFile.h"

#include <algorithm>
#include <charconv>

namespace quind::build {

namespace {

constexpr std::size_t kRecordEnd = 2; // CR LF

std::uint64_t Digits(std::uint64_t n) {
    std::uint64_t d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

void AppendNumber(std::string& out, std::uint64_t n) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    out.append(buf, end);
}

// Cuts TEXT to at most MAX bytes without splitting a UTF-8 sequence.
void CutUtf8(std::string& text, std::size_t max) {
    if (text.size() <= max)
        return;
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
}

} // namespace

bool SearchFileLayout::Plan(std::vector<DocItem> items, std::time_t stamp, std::string& error) {
    stamp_ = stamp;
    items_.clear();
    items_.reserve(items.size());
    for (DocItem& item : items) {
        const std::size_t fixed = ShortName(item).size() + item.url.size() + 2 + kRecordEnd;
        if (fixed + 1 > static_cast<std::size_t>(kMaxRecordSize)) {
            ++rejected_;
            continue;
        }
        CutUtf8(item.display, static_cast<std::size_t>(kMaxRecordSize) - fixed);
        items_.push_back(std::move(item));
    }
    items.clear();

    entries_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i)
        for (const std::uint32_t start : KeyStarts(items_[i]))
            entries_.push_back({i, start});
    // Equal keys: types, constructors, members, packages, modules; then a fixed order of the rest.
    std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
        const DocItem& ia = items_[a.item];
        const DocItem& ib = items_[b.item];
        const std::string_view ka = std::string_view(ia.name).substr(a.keyStart);
        const std::string_view kb = std::string_view(ib.name).substr(b.keyStart);
        if (const int c = CompareKeys(ka, kb))
            return c < 0;
        if (ia.kind != ib.kind)
            return ia.kind < ib.kind;
        if (const int c = ia.display.compare(ib.display))
            return c < 0;
        if (const int c = ia.url.compare(ib.url))
            return c < 0;
        if (const int c = ka.compare(kb))
            return c < 0;
        return a.item < b.item;
    });

    recordLengths_.resize(items_.size());
    std::uint64_t recordsSize = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const DocItem& item = items_[i];
        recordLengths_[i] = static_cast<std::uint32_t>(ShortName(item).size() + item.display.size() +
                                                       item.url.size() + 2 + kRecordEnd);
        recordsSize += recordLengths_[i];
    }
    // The offsets' widths depend on the table's size and the size on the widths: settle it.
    std::uint64_t table = 0;
    for (int round = 0; round < 8; ++round) {
        std::vector<std::uint64_t> offsets(items_.size());
        std::uint64_t at = static_cast<std::uint64_t>(kHeaderSize) + table;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            offsets[i] = at;
            at += recordLengths_[i];
        }
        std::uint64_t next = 0;
        for (const Entry& e : entries_)
            next += items_[e.item].name.size() - e.keyStart + Digits(offsets[e.item]) +
                    Digits(recordLengths_[e.item]) + 3;
        if (next == table) {
            recordOffsets_.assign(offsets.begin(), offsets.end());
            break;
        }
        table = next;
    }
    tableSize_ = table;
    fileSize_ = static_cast<std::uint64_t>(kHeaderSize) + table + recordsSize;
    if (entries_.empty()) {
        error = "no names to index";
        return false;
    }
    if (table > static_cast<std::uint64_t>(kMaxTableSize)) {
        error = "the index would need an entry table of " + std::to_string(table) + " bytes for " +
                std::to_string(entries_.size()) + " keys; Search.txt allows at most " +
                std::to_string(kMaxTableSize) + " bytes";
        return false;
    }
    if (fileSize_ > 0x7FFFFFFFu || recordOffsets_.size() != items_.size()) {
        error = "the index would be larger than 2 GiB";
        return false;
    }
    return true;
}

std::string SearchFileLayout::Header() const {
    std::string header = std::to_string(static_cast<long long>(stamp_)) + "@" +
                         std::to_string(entries_.size()) + "@" + std::to_string(tableSize_);
    header.resize(kHeaderSize - 1, ' ');
    header += '\n';
    return header;
}

std::string_view SearchFileLayout::Key(std::size_t entry) const {
    const Entry& e = entries_[entry];
    return std::string_view(items_[e.item].name).substr(e.keyStart);
}

void SearchFileLayout::AppendTableLine(std::size_t i, std::string& out) const {
    const Entry& e = entries_[i];
    out.append(Key(i));
    out += '@';
    AppendNumber(out, recordOffsets_[e.item]);
    out += '@';
    AppendNumber(out, recordLengths_[e.item]);
    out += '\n';
}

void SearchFileLayout::AppendRecord(std::size_t i, std::string& out) const {
    const DocItem& item = items_[i];
    out.append(ShortName(item));
    out += '@';
    out.append(item.display);
    out += '@';
    out.append(item.url);
    out += "\r\n";
}

} // namespace quind::build
