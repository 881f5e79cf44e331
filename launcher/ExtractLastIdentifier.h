#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quind {

// An ASCII letter, digit or underscore; every other byte, 0x80 to 0xFF included, separates words.
bool IsIdentifierChar(char c);

// The last maximal run of identifier characters in TEXT; nothing when TEXT holds none.
std::optional<std::string> ExtractLastIdentifier(std::string_view text);

} // namespace quind
