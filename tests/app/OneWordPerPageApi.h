#pragma once

#include <string>
#include <vector>

namespace quind {

// Writes a documentation set into DIRECTORY: index.html, one page pkg/WORD.html per word and a
// Search.txt with one entry per word. WORDS must be in the index's key order (ASCII case ignored).
// Returns DIRECTORY with a trailing '/', as the API list keeps it.
std::string WriteOneWordPerPageApi(const std::string& directory, const std::vector<std::string>& words);

} // namespace quind
