#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace quind::finder {

// Loads the indexes of the directories in APISVALUE (the stored `APIs` form) and prints WORD's rows
// to OUT, one a line; loading messages and the outcome go to ERR. Returns the exit status.
int FindAndPrint(const std::string& word, const std::optional<std::string>& apisValue, std::FILE* out,
                 std::FILE* err);

} // namespace quind::finder
