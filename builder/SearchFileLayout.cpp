/*
 * Plans every byte position of one Search.txt before anything is written. Plan drops or trims
 * oversized items, makes and sorts one entry per key, and settles the record offsets that the
 * entry table itself spells out as decimal numbers. Header, AppendTableLine and AppendRecord then
 * only format those results, so they need a Plan that returned true. Their output, in the order
 * header, table lines, records, has to match the lengths computed in Plan byte for byte, or the
 * offsets point to the wrong place.
 */
#include "SearchFileLayout.h"

#include "ParallelSort.h"
#include "SearchFile.h"

#include <algorithm>
#include <charconv>

namespace quind::build {

namespace {

constexpr std::size_t kRecordEnd = 2; // CR LF

// Decimal width of N, with 0 counting as one digit: 1234 shrinks to 123, 12, 1 and gives 4. It has
// to agree with what AppendNumber writes, as Plan sizes the table with it.
std::uint64_t Digits(std::uint64_t n) {
    std::uint64_t d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

void AppendNumber(std::string& out, std::uint64_t n) {
    // The largest 64-bit number has 20 digits, so to_chars cannot run out of room and its error
    // code can be ignored.
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    out.append(buf, end);
}

// Eight bytes of an already folded KEY from FROM on, in the key order as one number: shorter
// keys are padded with zero bytes, which sort first as a shorter prefix does.
std::uint64_t PrefixNumber(std::string_view key, std::size_t from) {
    // "ab" gives 0x6162000000000000 and "abc" 0x6162630000000000, so "ab" sorts first. Equal
    // numbers do not prove equal keys; the sort in Plan goes on to compare the whole keys.
    std::uint64_t prefix = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

// Cuts TEXT to at most MAX bytes without splitting a UTF-8 sequence.
void CutUtf8(std::string_view& text, std::size_t max) {
    if (text.size() <= max)
        return;
    // text[cut] is the first byte to be dropped. While it is a continuation byte the cut lies
    // inside a sequence, so step back to the lead byte: 61 C3 A9 cut to 2 bytes becomes 61 alone.
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text = text.substr(0, cut);
}

} // namespace

bool SearchFileLayout::Plan(std::vector<DocItem> items, std::time_t stamp, std::string& error) {
    stamp_ = stamp;
    items_.clear();
    items_.reserve(items.size());
    for (DocItem& item : items) {
        // Everything in the record but the display text: the 2 stands for the two '@' signs. An
        // item that leaves no byte for the display text is dropped, so indexes into items_ may
        // differ from those of ITEMS.
        const std::size_t fixed = ShortName(item).size() + item.url.size() + 2 + kRecordEnd;
        if (fixed + 1 > static_cast<std::size_t>(kMaxRecordSize)) {
            ++rejected_;
            continue;
        }
        CutUtf8(item.display, static_cast<std::size_t>(kMaxRecordSize) - fixed);
        items_.push_back(item);
    }
    items = {};

    entries_.clear();
    // All names folded in one buffer; NAMEAT[i] is where item i's begins.
    std::size_t namesSize = 0;
    for (const DocItem& item : items_)
        namesSize += item.name.size();
    std::string folded(namesSize, '\0');
    std::vector<std::uint32_t> nameAt(items_.size());
    std::size_t pos = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        nameAt[i] = static_cast<std::uint32_t>(pos);
        // Only ASCII letters are folded and no byte is added or lost, so a key start is valid in
        // the folded and in the original name alike.
        for (const char c : items_[i].name)
            folded[pos++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    auto foldedName = [&](std::uint32_t i) {
        return std::string_view(folded).substr(nameAt[i], items_[i].name.size());
    };
    entries_.reserve(items_.size() * 4);
    std::vector<std::uint32_t> keysOfItem(items_.size());
    std::uint64_t keyBytes = 0;
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        const std::string_view name = foldedName(i);
        // Each start makes one key that runs to the end of the name: start 10 in
        // "java.util.String" is the key "String" and adds 6 to keyBytes.
        ForEachKeyStart(items_[i], [&](std::uint32_t start) {
            const std::string_view key = name.substr(start);
            entries_.push_back({PrefixNumber(key, 0), PrefixNumber(key, 8), i, start});
            ++keysOfItem[i];
            keyBytes += name.size() - start;
        });
    }
    // Equal keys: types, constructors, members, packages, modules; then a fixed order of the rest.
    ParallelSort(entries_, [&](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (a.prefix2 != b.prefix2)
            return a.prefix2 < b.prefix2;
        // Folded keys compared as bytes (unsigned, a prefix first) are the key order itself.
        const std::string_view fa = foldedName(a.item).substr(a.keyStart);
        const std::string_view fb = foldedName(b.item).substr(b.keyStart);
        if (const int c = fa.compare(fb))
            return c < 0;
        const DocItem& ia = items_[a.item];
        const DocItem& ib = items_[b.item];
        const std::string_view ka = std::string_view(ia.name).substr(a.keyStart);
        const std::string_view kb = std::string_view(ib.name).substr(b.keyStart);
        if (ia.kind != ib.kind)
            return ia.kind < ib.kind;
        if (const int c = ia.display.compare(ib.display))
            return c < 0;
        if (const int c = ia.url.compare(ib.url))
            return c < 0;
        if (const int c = ka.compare(kb))
            return c < 0;
        // The item number settles the last ties. This gives the total order ParallelSort asks for,
        // so the result does not depend on the number of threads.
        return a.item < b.item;
    });

    // foldedName reads these two and must not be called from here on.
    folded = {};
    nameAt = {};
    recordLengths_.resize(items_.size());
    std::uint64_t recordsSize = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const DocItem& item = items_[i];
        recordLengths_[i] = static_cast<std::uint32_t>(ShortName(item).size() + item.display.size() +
                                                       item.url.size() + 2 + kRecordEnd);
        recordsSize += recordLengths_[i];
    }
    // The offsets' widths depend on the table's size and the size on the widths: settle it. The
    // size only grows from round to round, and the widths have few values, so this ends quickly.
    std::uint64_t table = 0;
    // Each round lays out the records behind a table of the last assumed size and measures the
    // table that results. The 3 counts two '@' and the line feed: "list@1234@60" with its line
    // feed is 4 + 3 + 4 + 2 = 13 bytes. When a round returns the size it started from, the offsets
    // agree with the table.
    while (true) {
        std::uint64_t next = keyBytes + 3 * entries_.size();
        std::uint64_t at = static_cast<std::uint64_t>(kHeaderSize) + table;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            next += keysOfItem[i] * (Digits(at) + Digits(recordLengths_[i]));
            at += recordLengths_[i];
        }
        if (next == table)
            break;
        table = next;
    }
    recordOffsets_.resize(items_.size());
    std::uint64_t offset = static_cast<std::uint64_t>(kHeaderSize) + table;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // An offset beyond 32 bits would be cut here, but then fileSize_ is over the limit below
        // and Plan returns false.
        recordOffsets_[i] = static_cast<std::uint32_t>(offset);
        offset += recordLengths_[i];
    }
    tableSize_ = table;
    fileSize_ = static_cast<std::uint64_t>(kHeaderSize) + table + recordsSize;
    // Also the case when all items were rejected above.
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
    if (fileSize_ > 0x7FFFFFFFu) {
        error = "the index would be larger than 2 GiB";
        return false;
    }
    return true;
}

std::string SearchFileLayout::Header() const {
    std::string header = std::to_string(static_cast<long long>(stamp_)) + "@" +
                         std::to_string(entries_.size()) + "@" + std::to_string(tableSize_);
    // Padded with blanks to exactly kHeaderSize bytes, line feed included, because the offsets
    // count on that size.
    header.resize(kHeaderSize - 1, ' ');
    header += '\n';
    return header;
}

// The key in its original spelling, while the table is sorted by the folded one: neighbouring
// lines can look out of order to a plain byte comparison.
std::string_view SearchFileLayout::Key(std::size_t entry) const {
    const Entry& e = entries_[entry];
    return std::string_view(items_[e.item].name).substr(e.keyStart);
}

// Any change to this format needs the same change in Plan's size loop. All keys of one item repeat
// the same offset and length.
void SearchFileLayout::AppendTableLine(std::size_t i, std::string& out) const {
    const Entry& e = entries_[i];
    out.append(Key(i));
    out += '@';
    AppendNumber(out, recordOffsets_[e.item]);
    out += '@';
    AppendNumber(out, recordLengths_[e.item]);
    out += '\n';
}

// Has to produce exactly recordLengths_[i] bytes, the sum Plan made of the same parts.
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
