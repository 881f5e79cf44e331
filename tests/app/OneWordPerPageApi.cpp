/*
 * Writes a small documentation set whose search index is a 32-byte header line, a table and then
 * the records. The table gives the absolute offset and length of each word's record, so the
 * records are built first, the table is measured next, and only then are offsets assigned.
 */
#include "OneWordPerPageApi.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace quind {

std::string WriteOneWordPerPageApi(const std::string& directory, const std::vector<std::string>& words) {
    std::filesystem::create_directories(directory + "/pkg");
    std::ofstream(directory + "/index.html")
        << "<html><head><title>Index</title></head><body></body></html>\n";
    std::vector<std::string> records;
    for (const auto& word : words) {
        std::ofstream(directory + "/pkg/" + word + ".html")
            << "<html><head><title>" << word << "</title></head><body><h1>" << word
            << "</h1></body></html>\n";
        records.push_back(word + "@" + word + "@pkg/" + word + ".html\r\n");
    }
    // Offsets are absolute and the table's length depends on them: fixed-width offsets settle both.
    const auto lineLength = [](const std::string& word, const std::string& record) {
        // Word, '@', ten digits, '@', the record's length in decimal and a newline. Circle has a
        // 31-byte record, so its line takes 6+1+10+1+2+1 = 21 bytes.
        return word.size() + 1 + 10 + 1 + std::to_string(record.size()).size() + 1;
    };
    std::size_t tableSize = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        tableSize += lineLength(words[i], records[i]);
    }
    std::string table;
    // For Circle and Vector the table takes 42 bytes, so their records start at 32+42 = 74 and
    // 74+31 = 105.
    std::size_t offset = 32 + tableSize;
    for (std::size_t i = 0; i < words.size(); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%010zu", offset);
        table += words[i] + "@" + number + "@" + std::to_string(records[i].size()) + "\n";
        offset += records[i].size();
    }
    struct stat index {};
    stat((directory + "/index.html").c_str(), &index);
    std::string header =
        std::to_string(index.st_mtime) + "@" + std::to_string(words.size()) + "@" + std::to_string(tableSize);
    // Padded to 31 so that the newline completes the 32 bytes counted in the first offset.
    header.resize(31, ' ');
    std::ofstream search(directory + "/Search.txt", std::ios::binary);
    search << header << '\n' << table;
    for (const auto& record : records) {
        search << record;
    }
    return directory + "/";
}

} // namespace quind
