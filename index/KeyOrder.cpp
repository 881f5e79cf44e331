/*
 * Orders keys by their folded bytes and then by length, giving -1, 0 or 1.
 */
#include "KeyOrder.h"

#include <algorithm>

namespace quind {

int CompareKeys(std::string_view a, std::string_view b) {
    // Folding to lower case puts '_' (95) before all letters (97 to 122); upper case would put it
    // after them.
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int ca = fold(static_cast<unsigned char>(a[i]));
        int cb = fold(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace quind
