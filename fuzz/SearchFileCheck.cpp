/*
 * Runs the viewer's loader and lookup on one scratch index and compares the answers with plain
 * computations over the same bytes. The store and message handler are bound once per process; each
 * call then loads, checks the table, tries a sample of words and closes the files. The table check
 * must come before the words, because checking a word cuts records out of the bytes by the loaded
 * offsets.
 */
#include "SearchFileCheck.h"

#include "ApiList.h"
#include "FuzzSupport.h"
#include "KeyOrder.h"
#include "LookUp.h"
#include "Message.h"
#include "SearchFile.h"

#include <cctype>
#include <string>
#include <vector>

namespace quind::fuzz {
namespace {

class ScratchApis final : public ApiListStore {
public:
    // A list of exactly one directory, which is why more than one loaded file counts as a broken
    // property.
    std::optional<std::string> ReadApis() override { return ScratchDir() + ";"; }
    bool WriteApis(const std::string&) override { return true; }
};

void BindScratchApis() {
    static ScratchApis apis;
    // The initializer of a static runs once, so later calls bind nothing again. The store is
    // static too, since SetApiListStore keeps only a pointer. The handler answers Ok at once, so
    // no message waits for a user.
    static const bool bound = [] {
        SetApiListStore(&apis);
        SetMessageHandler([](const std::string&, MessageButtons, MessageIcon) { return MessageAnswer::Ok; });
        return true;
    }();
    (void)bound;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

void CheckTable(const SearchFile& file, std::size_t fileSize) {
    const auto& entries = file.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        Require(entry.key[0] != '\0', "an empty key was loaded");
        // LookUpIn reads a record into a buffer of kMaxRecordSize bytes, so a longer one would
        // overrun it.
        Require(entry.offset >= 0 && entry.length > 0 && entry.length <= kMaxRecordSize,
                "a record outside the record buffer was loaded");
        // Negative values are ruled out above, so the casts to an unsigned type cannot turn them
        // into huge ones.
        Require(static_cast<std::size_t>(entry.offset) + static_cast<std::size_t>(entry.length) <= fileSize,
                "a record beyond the end of the file was loaded");
        // Equal neighbours are allowed: entries sharing a key form the run that a lookup returns.
        if (i > 0)
            Require(CompareKeys(entries[i - 1].key, entry.key) <= 0, "keys out of order were loaded");
    }
}

void CheckWord(const SearchFile& file, std::string_view fileBytes, std::string_view word) {
    std::vector<const IndexEntry*> expected;
    for (const auto& entry : file.entries()) {
        int order = CompareKeys(word, entry.key);
        // The two binary searches in LookUpIn pass key and word in opposite orders, so both
        // directions must agree.
        Require(Sign(order) == -Sign(CompareKeys(entry.key, word)), "the key order is not antisymmetric");
        if (order == 0)
            expected.push_back(&entry);
    }
    auto rows = LookUp(word);
    // Equal counts let row i be paired with expected[i] below. LookUp leaves out records it cannot
    // read whole, so a failed read shows up here as well.
    Require(rows.size() == expected.size(), "the lookup's run differs from a linear scan");
    const std::string suffix = "\t" + file.directory();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Require(rows[i].size() >= suffix.size() &&
                    rows[i].compare(rows[i].size() - suffix.size(), suffix.size(), suffix) == 0,
                "a row does not end with its directory");
        auto record = fileBytes.substr(static_cast<std::size_t>(expected[i]->offset),
                                       static_cast<std::size_t>(expected[i]->length));
        if (record.find('\t') != std::string_view::npos)
            continue; // a TAB in the record moves the row's fields; the builder writes none
        auto url = SplitResultRow(rows[i]).url;
        Require(record.find(url) != std::string_view::npos, "a row's address is not its entry's record's");
    }
}

// Words drawn from the table itself (each key, its other letter case, a prefix, a longer word) and
// pieces of the raw bytes, so that both hits and near misses are tried.
std::vector<std::string> WordsToTry(const SearchFile& file, std::string_view bytes) {
    constexpr std::size_t kMaxKeys = 64;
    constexpr std::size_t kMaxPieces = 32;
    std::vector<std::string> words{""};
    const auto& entries = file.entries();
    // Spreads at most kMaxKeys samples over the table: 63 entries give step 1, 1000 give step 16
    // and 63 keys. Adding 1 also keeps the step from being 0, which would never end the loop.
    std::size_t step = entries.size() / kMaxKeys + 1;
    for (std::size_t i = 0; i < entries.size(); i += step) {
        std::string key = entries[i].key;
        words.push_back(key);
        std::string swapped = key;
        for (char& c : swapped) {
            auto u = static_cast<unsigned char>(c);
            c = static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
        }
        words.push_back(swapped);
        // CheckTable has already refused empty keys, so size() - 1 does not wrap.
        words.push_back(key.substr(0, key.size() - 1));
        words.push_back(key + "_");
    }
    std::size_t start = 0;
    // The limit is 4 * 64 + 32 = 288 words. The keys and the empty word take at most 257, so at
    // least 31 places remain for pieces. The step to i == size() closes the last piece, which has
    // no separator after it.
    for (std::size_t i = 0; i <= bytes.size() && words.size() < 4 * kMaxKeys + kMaxPieces; ++i) {
        if (i == bytes.size() || bytes[i] == '@' || bytes[i] == '\n') {
            words.emplace_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    }
    return words;
}

} // namespace

std::optional<std::size_t> LoadAndCheckScratchIndex(std::string_view bytes) {
    BindScratchApis();
    Require(LoadSearchFiles(), "the API list was not read");
    Require(LoadedSearchFileCount() <= 1, "one directory loaded more than once");
    std::optional<std::size_t> count;
    if (LoadedSearchFileCount() == 1) {
        const auto& file = LoadedSearchFiles().front();
        CheckTable(file, bytes.size());
        for (const auto& word : WordsToTry(file, bytes))
            CheckWord(file, bytes, word);
        // Taken before CloseSearchFiles, because file refers into the loaded list.
        count = file.entries().size();
    } else {
        Require(LookUp("a").empty(), "a word was found with no index loaded");
    }
    CloseSearchFiles();
    return count;
}

} // namespace quind::fuzz
