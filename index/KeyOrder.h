#pragma once

#include <string_view>

namespace quind {

// The key order of Search.txt: bytes compared unsigned after folding A-Z to a-z; a prefix sorts first.
int CompareKeys(std::string_view a, std::string_view b);

} // namespace quind
