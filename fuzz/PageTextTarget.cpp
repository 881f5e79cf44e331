// A page's raw text turned into UTF-8 by its declared or guessed character set and its entities:
// whatever the bytes, what comes out is valid UTF-8, as the index's records and the browser need.
#include "FuzzSupport.h"
#include "PageText.h"

#include <cstdint>

namespace {

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        if (length == 0 || i + length > text.size())
            return false;
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

// A whole page; the parsers decode the text between its tags and the values inside them, so every such
// piece is decoded here, and the page as a whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quind::fuzz::Require;
    const auto html = quind::fuzz::AsText(data, size);
    const quind::build::PageText page(html);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= html.size(); ++i) {
        if (i < html.size() && html[i] != '<' && html[i] != '>' && html[i] != '"')
            continue;
        const auto piece = html.substr(start, i - start);
        Require(IsUtf8(page.Text(piece)), "visible text is not UTF-8");
        Require(IsUtf8(page.Value(piece)), "an attribute value is not UTF-8");
        start = i + 1;
    }
    Require(IsUtf8(page.Text(html)), "the page's text is not UTF-8");
    std::string decoded;
    quind::build::AppendDecodedEntities(decoded, html);
    if (IsUtf8(html))
        Require(IsUtf8(decoded), "decoding entities of UTF-8 text made it invalid");
    return 0;
}
