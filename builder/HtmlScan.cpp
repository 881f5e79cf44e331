/*
 * Finds tags and attributes in HTML text without building a tree. NextTag looks for the next '<',
 * lets ReadTag try it, and uses SkipNonTag to step over what ReadTag refuses, moving the caller's
 * position forward as it goes. The names and attributes handed back are views into the page, so
 * the page must outlive them. Attribute then picks one value out of a tag's attribute text. Names
 * are compared with ASCII case ignored, through helpers that the index parser uses too.
 */
#include "HtmlScan.h"

#include <cstring>

namespace quind::build {

namespace {

char Lower(char c) {
    // Changes ASCII letters only, whatever the locale, so the bytes of multi-byte characters must
    // match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':';
}

} // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    // The size test has to come first: with a longer suffix the subtraction would wrap around.
    return text.size() >= suffix.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t FindIgnoreCase(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty())
        return from <= text.size() ? from : std::string_view::npos;
    const char first = Lower(needle[0]);
    const char firstUpper = (first >= 'a' && first <= 'z') ? static_cast<char>(first - ('a' - 'A')) : first;
    while (from + needle.size() <= text.size()) {
        // memchr is far faster than a byte loop; look for both spellings of the first letter.
        const char* base = text.data() + from;
        // Counts the positions where a match can still begin, so a hit always has room for the
        // whole needle: 6 bytes of text, from 1 and a 2-byte needle give 6 - 1 - 2 + 1 = 4, the
        // positions 1 to 4.
        const std::size_t left = text.size() - from - needle.size() + 1;
        const void* lo = std::memchr(base, first, left);
        // When the first byte is not a letter, such as the '<' of "<dt", both spellings are the
        // same and one search is enough.
        const void* up = first == firstUpper ? nullptr : std::memchr(base, firstUpper, left);
        const char* hit = static_cast<const char*>(lo);
        if (up != nullptr && (hit == nullptr || static_cast<const char*>(up) < hit))
            hit = static_cast<const char*>(up);
        if (hit == nullptr)
            return std::string_view::npos;
        const std::size_t at = static_cast<std::size_t>(hit - text.data());
        if (EqualsIgnoreCase(text.substr(at, needle.size()), needle))
            return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

std::optional<HtmlTag> ReadTag(std::string_view html, std::size_t pos) {
    std::size_t i = pos + 1;
    HtmlTag tag;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < html.size() && IsNameChar(html[i]))
        ++i;
    // The name must be followed by a space, '>', '/' or the end of the text, so prose such as
    // "<T," is refused.
    if (i == nameStart || !(i >= html.size() || IsSpace(html[i]) || html[i] == '>' || html[i] == '/'))
        return std::nullopt;
    tag.name = html.substr(nameStart, i - nameStart);
    const std::size_t attrsStart = i;
    // Quoted attribute values may hold '>'.
    char quote = 0;
    for (; i < html.size(); ++i) {
        const char c = html[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            // A quote opens a value only after '=' or a space. Otherwise the apostrophe in
            // title=it's> would hide the '>' that ends the tag.
            if (i > attrsStart && (html[i - 1] == '=' || IsSpace(html[i - 1])))
                quote = c;
        } else if (c == '>') {
            tag.attrs = html.substr(attrsStart, i - attrsStart);
            tag.end = i + 1;
            return tag;
        }
    }
    // No '>' outside quotes was found, so a tag cut off by the end of the text gives nothing.
    return std::nullopt;
}

std::size_t SkipNonTag(std::string_view html, std::size_t pos) {
    if (html.substr(pos, 4) == "<!--") {
        const std::size_t close = html.find("-->", pos + 4);
        // A comment that is never closed takes the rest of the page with it.
        return close == std::string_view::npos ? html.size() : close + 3;
    }
    return pos + 1;
}

std::optional<HtmlTag> NextTag(std::string_view html, std::size_t& pos) {
    while (pos < html.size()) {
        const std::size_t lt = html.find('<', pos);
        if (lt == std::string_view::npos)
            break;
        if (std::optional<HtmlTag> tag = ReadTag(html, lt)) {
            pos = tag->end;
            return tag;
        }
        pos = SkipNonTag(html, lt);
    }
    pos = html.size();
    return std::nullopt;
}

std::optional<std::string_view> Attribute(std::string_view attrs, std::string_view name) {
    std::size_t i = 0;
    while (i < attrs.size()) {
        while (i < attrs.size() && (IsSpace(attrs[i]) || attrs[i] == '/'))
            ++i;
        const std::size_t nameStart = i;
        while (i < attrs.size() && !IsSpace(attrs[i]) && attrs[i] != '=' && attrs[i] != '/')
            ++i;
        const std::string_view attrName = attrs.substr(nameStart, i - nameStart);
        while (i < attrs.size() && IsSpace(attrs[i]))
            ++i;
        std::string_view value;
        if (i < attrs.size() && attrs[i] == '=') {
            ++i;
            while (i < attrs.size() && IsSpace(attrs[i]))
                ++i;
            if (i < attrs.size() && (attrs[i] == '"' || attrs[i] == '\'')) {
                const char quote = attrs[i++];
                const std::size_t close = attrs.find(quote, i);
                // Without a closing quote the value runs to the end of the text; i then lands one
                // past it, which ends the loop.
                const std::size_t stop = close == std::string_view::npos ? attrs.size() : close;
                value = attrs.substr(i, stop - i);
                i = stop + 1;
            } else {
                const std::size_t valueStart = i;
                // Only a space ends an unquoted value, since links contain '/': href=a/b.html
                // gives a/b.html.
                while (i < attrs.size() && !IsSpace(attrs[i]))
                    ++i;
                value = attrs.substr(valueStart, i - valueStart);
            }
        }
        // An attribute without '=' gives an empty value, which callers can tell from the nullopt
        // of an absent one.
        if (!attrName.empty() && EqualsIgnoreCase(attrName, name))
            return value;
        if (attrName.empty() && i < attrs.size())
            ++i;
    }
    return std::nullopt;
}

} // namespace quind::build
