// A Search.txt as it comes, loaded the way the viewer loads it, then words looked up in it: the loader
// must reject or accept without a fault, and every lookup must find exactly the entries a linear scan
// over the loaded table finds, in table order, each row carrying its own record.
#include "ApiList.h"
#include "FuzzSupport.h"
#include "KeyOrder.h"
#include "LookUp.h"
#include "Message.h"
#include "SearchFile.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quind::fuzz::Require;

class ScratchApis final : public quind::ApiListStore {
public:
    std::optional<std::string> ReadApis() override { return quind::fuzz::ScratchDir() + ";"; }
    bool WriteApis(const std::string&) override { return true; }
};

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// The loaded table is what lookups trust: keys in order, every record inside the file and the buffer.
void CheckTable(const quind::SearchFile& file, std::size_t fileSize) {
    const auto& entries = file.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        Require(entry.key[0] != '\0', "an empty key was loaded");
        Require(entry.offset >= 0 && entry.length > 0 && entry.length <= quind::kMaxRecordSize,
                "a record outside the record buffer was loaded");
        Require(static_cast<std::size_t>(entry.offset) + static_cast<std::size_t>(entry.length) <= fileSize,
                "a record beyond the end of the file was loaded");
        if (i > 0)
            Require(quind::CompareKeys(entries[i - 1].key, entry.key) <= 0, "keys out of order were loaded");
    }
}

void CheckWord(const quind::SearchFile& file, std::string_view fileBytes, std::string_view word) {
    std::vector<const quind::IndexEntry*> expected;
    for (const auto& entry : file.entries()) {
        int order = quind::CompareKeys(word, entry.key);
        Require(Sign(order) == -Sign(quind::CompareKeys(entry.key, word)),
                "the key order is not antisymmetric");
        if (order == 0)
            expected.push_back(&entry);
    }
    auto rows = quind::LookUp(word);
    Require(rows.size() == expected.size(), "the lookup's run differs from a linear scan");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string suffix = "\t" + file.directory();
        Require(rows[i].size() >= suffix.size() &&
                    rows[i].compare(rows[i].size() - suffix.size(), suffix.size(), suffix) == 0,
                "a row does not end with its directory");
        auto record = fileBytes.substr(static_cast<std::size_t>(expected[i]->offset),
                                       static_cast<std::size_t>(expected[i]->length));
        if (record.find('\t') != std::string_view::npos)
            continue; // a TAB in the record moves the row's fields; only the builder's records have none
        auto url = quind::SplitResultRow(rows[i]).url;
        Require(record.find(url) != std::string_view::npos, "a row's address is not its entry's record's");
    }
}

// Words drawn from the table itself (each key, its other letter case, a prefix, a longer word) and
// pieces of the raw input, so that both hits and near misses are tried.
std::vector<std::string> WordsToTry(const quind::SearchFile& file, std::string_view input) {
    constexpr std::size_t kMaxKeys = 64;
    constexpr std::size_t kMaxPieces = 32;
    std::vector<std::string> words{""};
    const auto& entries = file.entries();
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
        words.push_back(key.substr(0, key.size() - 1));
        words.push_back(key + "_");
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i <= input.size() && words.size() < 4 * kMaxKeys + kMaxPieces; ++i) {
        if (i == input.size() || input[i] == '@' || input[i] == '\n') {
            words.emplace_back(input.substr(start, i - start));
            start = i + 1;
        }
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchApis apis;
    static const bool bound = [] {
        quind::SetApiListStore(&apis);
        quind::SetMessageHandler([](const std::string&, quind::MessageButtons, quind::MessageIcon) {
            return quind::MessageAnswer::Ok;
        });
        return true;
    }();
    (void)bound;

    auto input = quind::fuzz::AsText(data, size);
    quind::fuzz::WriteScratchFile("Search.txt", input);
    Require(quind::LoadSearchFiles(), "the API list was not read");
    Require(quind::LoadedSearchFileCount() <= 1, "one directory loaded more than once");
    if (quind::LoadedSearchFileCount() == 1) {
        const auto& file = quind::LoadedSearchFiles().front();
        CheckTable(file, size);
        for (const auto& word : WordsToTry(file, input))
            CheckWord(file, input, word);
    } else {
        Require(quind::LookUp("a").empty(), "a word was found with no index loaded");
    }
    quind::CloseSearchFiles();
    return 0;
}
