#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quind {

// One hit: display, TAB, url relative to the API directory, TAB, the API directory.
using ResultRow = std::string;
using LookupResults = std::vector<ResultRow>;

struct ResultFields {
    std::string display;
    std::string url;
    std::string directory;
};

// Splits a row at its first and its last TAB.
ResultFields SplitResultRow(std::string_view row);

// Every hit for WORD (ASCII case ignored) in all loaded indexes, in table order; empty when none.
// Each call returns its own list, so a nested query cannot change a list that a caller still holds.
LookupResults LookUp(std::string_view word);

// The name of the page a url points to: the text between the last '/' and the first ".html";
// the whole url when either is missing.
std::string PageName(std::string_view url);

} // namespace quind
