#include "ExtractLastIdentifier.h"

#include <algorithm>

namespace quind {

bool IsIdentifierChar(char c) {
    // Locale-free on purpose: the character classes of <cctype> would follow the user's locale.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::optional<std::string> ExtractLastIdentifier(std::string_view text) {
    const auto last = std::find_if(text.rbegin(), text.rend(), IsIdentifierChar);
    if (last == text.rend()) {
        return std::nullopt;
    }
    const auto first = std::find_if_not(last, text.rend(), IsIdentifierChar);
    return std::string(first.base(), last.base());
}

} // namespace quind
