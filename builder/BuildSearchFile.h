#pragma once

#include "DocFiles.h"
#include "SearchFileWriter.h"

#include <cstddef>
#include <string>

namespace quind::build {

struct BuildSummary {
    std::size_t names = 0; // documented things
    std::size_t keys = 0;  // entries of the table
    std::size_t pages = 0; // files read
    std::size_t rejected = 0;
};

// Reads the documentation set in DIRECTORY (ending with '/') through FILES and writes its
// Search.txt through WRITER. False with a message when anything fails; the old index then stays.
bool BuildSearchFile(const std::string& directory, DocFiles& files, SearchFileWriter& writer,
                     BuildSummary& summary, std::string& error);

} // namespace quind::build
