#pragma once

#include "DocFiles.h"
#include "DocItem.h"

#include <string>
#include <vector>

namespace quind::build {

struct DocSetContents {
    std::vector<DocItem> items; // sorted and without repeats
    TextArena text;             // what the items' views point into
    std::size_t pagesRead = 0;
    std::size_t rejected = 0; // names that cannot be keys
};

// Reads a documentation set of any Javadoc era. False with a message when a file cannot be read
// or nothing in FILES looks like Javadoc output.
bool ReadDocSet(DocFiles& files, DocSetContents& contents, std::string& error);

// The packages and modules of a package-list or element-list ("module:NAME" lines name modules).
struct ElementList {
    std::vector<std::pair<std::string, std::string>> packages; // package, its module (or empty)
    std::vector<std::string> modules;
};
ElementList ParseElementList(std::string_view text);

} // namespace quind::build
