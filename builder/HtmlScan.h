#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quind::build {

// One tag of an HTML page, found without building a tree: the pages we read are machine-written
// and large, and only a few tags of each carry names.
struct HtmlTag {
    std::string_view name;  // as written, without '/'
    std::string_view attrs; // the text between the name and '>'
    bool closing = false;
    std::size_t end = 0; // position just after '>'
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
std::size_t FindIgnoreCase(std::string_view text, std::string_view needle, std::size_t from = 0);

// Reads the tag that starts at the '<' at POS. Comments, doctypes and stray '<' give nothing;
// the caller then steps past them with SkipNonTag.
std::optional<HtmlTag> ReadTag(std::string_view html, std::size_t pos);

// Where scanning goes on after a '<' that ReadTag refused: past a comment, else past the '<'.
std::size_t SkipNonTag(std::string_view html, std::size_t pos);

// The next tag at or after POS, past comments and stray '<'; POS moves just after it. Nothing at the end.
std::optional<HtmlTag> NextTag(std::string_view html, std::size_t& pos);

// The raw value of attribute NAME (ASCII case ignored), entities still encoded.
std::optional<std::string_view> Attribute(std::string_view attrs, std::string_view name);

} // namespace quind::build
