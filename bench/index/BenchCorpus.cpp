/*
 * Makes twenty API folders of generated index entries and keeps the same entries in memory, so
 * that benchmarks can search the files and compare the results with another store. The first call
 * of Get builds everything: each folder gets its own random sequence, a few planted keys and then
 * filler until the table is full. The folders' paths are joined into the API list that the corpus,
 * as an ApiListStore, hands to the loading code.
 */
#include "BenchCorpus.h"

#include "KeyOrder.h"
#include "SearchFile.h"

#include <array>
#include <random>

namespace quind::bench {
namespace {

constexpr std::array<const char*, 64> kParts = {
    "get",      "set",     "is",      "add",     "remove",  "Widget",   "Layout",  "Event",
    "Listener", "Count",   "Size",    "Name",    "Value",   "Index",    "Item",    "Model",
    "View",     "Text",    "Color",   "Font",    "Border",  "Action",   "Key",     "Mouse",
    "Focus",    "Table",   "Tree",    "Node",    "Path",    "File",     "Stream",  "Buffer",
    "Reader",   "Writer",  "Map",     "List",    "Set",     "Queue",    "Thread",  "Lock",
    "Time",     "Date",    "Format",  "Parse",   "Url",     "Http",     "Request", "Response",
    "Handler",  "Factory", "Builder", "Manager", "Default", "Abstract", "Base",    "Impl",
    "Utils",    "Helper",  "Config",  "Option",  "State",   "Change",   "Update",  "Create"};

// Joins one to four parts. About three keys in five get the 0x20 bit set in their first letter,
// which turns 'W' into 'w' and leaves a lower-case letter alone.
std::string GeneratedKey(std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> part(0, kParts.size() - 1);
    std::uniform_int_distribution<int> length(1, 4);
    std::string key;
    for (int n = length(random); n > 0; --n)
        key += kParts[part(random)];
    // Methods begin in lower case, classes in upper case.
    if (random() % 5 < 3)
        key[0] = static_cast<char>(key[0] | 0x20);
    return key;
}

// The line an entry takes in the table: key@offset@length LF, offsets written with ten digits.
std::size_t TableLineSize(const test::FixtureEntry& e) {
    // For resize, "resize(int, int)" and "pkg/Box.html#resize(int,int)" the record is 6 + 16 + 28
    // + 4 = 54 bytes, so the line takes 6 + 1 + 10 + 1 + 2 + 1 = 21.
    std::size_t record = e.key.size() + e.display.size() + e.url.size() + 4;
    return e.key.size() + 1 + 10 + 1 + std::to_string(record).size() + 1;
}

test::FixtureEntry GeneratedEntry(std::string key, std::mt19937& random) {
    std::string owner = kParts[random() % kParts.size()] + std::string(kParts[random() % kParts.size()]);
    owner[0] = static_cast<char>(owner[0] & ~0x20);
    std::string display = key + "() - Method in class pkg.sub." + owner;
    std::string url = "pkg/sub/" + owner + ".html#" + key + "()";
    // The key is moved last, after the display and the URL have copied it.
    return {std::move(key), std::move(display), std::move(url)};
}

BenchIndex GeneratedIndex(const test::TempDir& folder, int number) {
    BenchIndex index;
    index.directory = folder.ApiDir("api" + std::to_string(number));
    // The seed depends only on the number, so an index gets the same keys on every run and
    // different indexes get different sequences.
    std::mt19937 random(static_cast<std::mt19937::result_type>(number + 1));
    // Plants the three hits: two spellings in api5 and one in api14.
    if (number == 5) {
        index.entries.push_back({kThreeHitWord, "resize(int, int)", "pkg/Box.html#resize(int,int)"});
        index.entries.push_back({"Resize", "Resize - enum in pkg", "pkg/Resize.html"});
    } else if (number == 14) {
        index.entries.push_back({"RESIZE", "RESIZE - constant in pkg.Mode", "pkg/Mode.html#RESIZE"});
    }
    // The planted entries take room too, so they are counted before the filler.
    for (const auto& e : index.entries)
        index.tableSize += TableLineSize(e);
    for (;;) {
        std::string key = GeneratedKey(random);
        if (CompareKeys(key, kMissWord) == 0 || CompareKeys(key, kThreeHitWord) == 0)
            continue;
        auto entry = GeneratedEntry(std::move(key), random);
        std::size_t line = TableLineSize(entry);
        // The only way out of the loop: the first line that does not fit ends the table, which
        // therefore never exceeds the limit.
        if (index.tableSize + line > static_cast<std::size_t>(kMaxTableSize))
            break;
        index.tableSize += line;
        index.entries.push_back(std::move(entry));
    }
    std::string bytes = test::SearchFileBytes(index.entries);
    test::WriteFile(index.directory + "Search.txt", bytes);
    // The writer sorts; keep the entries in table order for the SQLite copy.
    std::stable_sort(index.entries.begin(), index.entries.end(),
                     [](const auto& a, const auto& b) { return CompareKeys(a.key, b.key) < 0; });
    return index;
}

} // namespace

BenchCorpus& BenchCorpus::Get() {
    static BenchCorpus corpus;
    return corpus;
}

BenchCorpus::BenchCorpus() {
    for (int i = 0; i < kIndexCount; ++i) {
        indexes_.push_back(GeneratedIndex(folder_, i));
        // Every directory is followed by ';', the last one too.
        apis_ += indexes_.back().directory + ";";
    }
}

std::size_t BenchCorpus::TotalTableBytes() const {
    std::size_t total = 0;
    for (const auto& index : indexes_)
        total += index.tableSize;
    return total;
}

} // namespace quind::bench
