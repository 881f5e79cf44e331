/*
 * Answers a word from the loaded tables, reading the matching records from the index files at the
 * time of the lookup. In each file a binary search finds the run of equal keys; their records are
 * parsed, look-alikes are marked, and each hit becomes one row of display, address and directory
 * joined by TABs. Rows follow the order of the files and then of the table. The search relies on
 * tables sorted by CompareKeys.
 */
#include "LookUp.h"

#include "KeyOrder.h"
#include "SearchFile.h"
#include "SysCall.h"

#include <algorithm>

namespace quind {
namespace {

struct Hit {
    std::string display;
    std::string url;
};

// A record is first@display@url followed by CR LF; a missing field reads as empty.
Hit ParseRecord(std::string_view record) {
    Hit hit;
    auto firstEnd = record.find('@');
    if (firstEnd == std::string_view::npos)
        return hit;
    // "k@String@java/lang/String.html" gives display "String" and the rest as the address; the
    // first field is skipped.
    record.remove_prefix(firstEnd + 1);
    auto displayEnd = record.find('@');
    hit.display = std::string(record.substr(0, displayEnd));
    if (displayEnd == std::string_view::npos)
        return hit;
    record.remove_prefix(displayEnd + 1);
    hit.url = std::string(record.substr(0, record.find_first_of("\r\n")));
    return hit;
}

// Hits of one index that would look alike in a list get their page name appended.
void MarkLookAlikes(std::vector<Hit>& hits) {
    std::size_t i = 0;
    while (i < hits.size()) {
        std::size_t runEnd = i + 1;
        // The end of the run is found before any text is changed, since a page name added to
        // hits[i] would stop its neighbours from comparing equal.
        while (runEnd < hits.size() && hits[runEnd].display == hits[i].display)
            ++runEnd;
        if (runEnd - i > 1) {
            for (std::size_t j = i; j < runEnd; ++j)
                hits[j].display += " >> " + PageName(hits[j].url);
        }
        i = runEnd;
    }
}

void LookUpIn(const SearchFile& file, std::string_view word, LookupResults& results) {
    const auto& entries = file.entries();
    auto first =
        std::lower_bound(entries.begin(), entries.end(), word,
                         [](const IndexEntry& e, std::string_view w) { return CompareKeys(e.key, w) < 0; });
    // On a miss lower_bound stops at the next greater key: with keys b, d, d, f the word "c" lands
    // on the first d, which must not count as a hit. The word "d" gives the range from index 1 up
    // to 3.
    if (first == entries.end() || CompareKeys(first->key, word) != 0)
        return;
    auto last = std::upper_bound(first, entries.end(), word, [](std::string_view w, const IndexEntry& e) {
        return CompareKeys(w, e.key) < 0;
    });
    std::vector<Hit> hits;
    // Relies on loaded entries having a length of at most kMaxRecordSize.
    char buffer[kMaxRecordSize];
    for (auto it = first; it != last; ++it) {
        // A record that cannot be read whole (the file changed after loading) is left out.
        if (sys::ReadAt(file.fd(), buffer, static_cast<std::size_t>(it->length), it->offset) != it->length)
            continue;
        hits.push_back(ParseRecord(std::string_view(buffer, static_cast<std::size_t>(it->length))));
    }
    MarkLookAlikes(hits);
    for (const auto& hit : hits)
        results.push_back(hit.display + '\t' + hit.url + '\t' + file.directory());
}

} // namespace

ResultFields SplitResultRow(std::string_view row) {
    auto firstTab = row.find('\t');
    auto lastTab = row.rfind('\t');
    if (firstTab == std::string_view::npos)
        return {std::string(row), {}, {}};
    // Cutting at the outermost TABs leaves any others in the address. With a single TAB, "a TAB b"
    // gives display "a", no address and directory "b".
    return {std::string(row.substr(0, firstTab)),
            firstTab == lastTab ? std::string()
                                : std::string(row.substr(firstTab + 1, lastTab - firstTab - 1)),
            std::string(row.substr(lastTab + 1))};
}

LookupResults LookUp(std::string_view word) {
    LookupResults results;
    for (const auto& file : LoadedSearchFiles())
        LookUpIn(file, word, results);
    return results;
}

std::string PageName(std::string_view url) {
    auto html = url.find(".html");
    auto slash = url.rfind('/');
    if (html == std::string_view::npos || slash == std::string_view::npos)
        return std::string(url);
    // In "a/b.html#x/y" the last slash comes after ".html", and the length computed below would
    // wrap around. The usual "java/lang/String.html#length()" gives "String".
    if (slash > html)
        return {};
    return std::string(url.substr(slash + 1, html - slash - 1));
}

} // namespace quind
