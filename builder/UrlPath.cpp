/*
 * Works on documentation addresses as plain text, without touching the disk. Links are resolved to
 * root-relative form, addresses are percent-encoded or decoded, and an address is cut into folder,
 * page, anchor and base name. One scan for the first '#' or '?' decides where the page path ends,
 * both when resolving and when cutting. The functions that return a string_view point into their
 * argument, or into the caller's scratch string, so that text must outlive the result.
 */
#include "UrlPath.h"

namespace quind::build {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Letters, and after the first character also digits, '+', '-' and '.', may come before the ':'.
// Any other character ends the search, so "mailto:x" has a scheme while "a/b:c" and ":x" have
// none.
bool HasScheme(std::string_view href) {
    for (std::size_t i = 0; i < href.size(); ++i) {
        const char c = href[i];
        if (c == ':')
            return i > 0;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))))
            return false;
    }
    return false;
}

} // namespace

std::string_view PageFolder(std::string_view pagePath) {
    const std::size_t slash = pagePath.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : pagePath.substr(0, slash + 1);
}

// npos is a usable result for an address without either: substr(0, npos) takes the whole text,
// which ResolveHref and PagePart rely on.
std::size_t FindQueryOrAnchor(std::string_view url) {
    for (std::size_t i = 0; i < url.size(); ++i)
        if (url[i] == '#' || url[i] == '?')
            return i;
    return std::string_view::npos;
}

// Folder "java/util/" and href "../lang/String.html#length()" give
// "java/lang/String.html#length()": the folder leaves "java/util" in the output, ".." cuts it to
// "java", and the remaining parts are joined with '/'.
std::optional<std::string> ResolveHref(std::string_view pageFolder, std::string_view href) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!href.empty() && blank(href.front()))
        href.remove_prefix(1);
    while (!href.empty() && blank(href.back()))
        href.remove_suffix(1);
    if (href.empty() || href.front() == '#' || href.front() == '/' || href.front() == '?' || HasScheme(href))
        return std::nullopt;
    // The query or anchor is set aside before folding and put back unchanged, so a '/' or ".."
    // inside it is not taken for a path step.
    const std::size_t tailAt = FindQueryOrAnchor(href);
    const std::string_view path = href.substr(0, tailAt);
    if (path.empty() || path.back() == '/')
        return std::nullopt; // a folder, not a page
    std::string out;
    out.reserve(pageFolder.size() + href.size());
    // Appends the parts of WHOLE to OUT, folding "." and ".."; false when ".." climbs above the root.
    auto push = [&out](std::string_view whole) {
        std::size_t start = 0;
        while (start < whole.size()) {
            std::size_t slash = whole.find('/', start);
            if (slash == std::string_view::npos)
                slash = whole.size();
            const std::string_view part = whole.substr(start, slash - start);
            start = slash + 1;
            if (part.empty() || part == ".")
                continue;
            if (part == "..") {
                if (out.empty())
                    return false;
                const std::size_t cut = out.rfind('/');
                // Without a '/' the output is a single part, and dropping it leads back to the
                // root: "java/util" becomes "java", then empty.
                out.resize(cut == std::string::npos ? 0 : cut);
                continue;
            }
            if (!out.empty())
                out += '/';
            out.append(part);
        }
        return true;
    };
    if (!push(pageFolder) || !push(path) || out.empty())
        return std::nullopt;
    if (tailAt != std::string_view::npos)
        out.append(href.substr(tailAt));
    return out;
}

namespace {

// A '%' that already starts an escape stays, so encoding twice gives the same as encoding once.
// One without two hex digits after it is escaped itself: "100%" becomes "100%25".
bool NeedsEscape(std::string_view url, std::size_t i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c == '%')
        return !(i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0);
    return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '@' || c == '\\' || c == '^' ||
           c == '`' || c == '{' || c == '|' || c == '}';
}

} // namespace

bool UrlNeedsEncoding(std::string_view url) {
    for (std::size_t i = 0; i < url.size(); ++i)
        if (NeedsEscape(url, i))
            return true;
    return false;
}

std::string EncodeUrl(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t first = 0;
    while (first < url.size() && !NeedsEscape(url, first))
        ++first;
    if (first == url.size())
        return std::string(url);
    std::string out(url.substr(0, first));
    out.reserve(url.size() + 16);
    for (std::size_t i = first; i < url.size(); ++i) {
        // Unsigned, because a negative char would shift to a negative index into kHex. '@' is 0x40
        // and gives "%40".
        const auto c = static_cast<unsigned char>(url[i]);
        if (NeedsEscape(url, i)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Decodes in a single pass: "%2541" becomes "%41", not "A". A '%' without two hex digits after it
// is copied as it is.
std::string DecodePercent(std::string_view url) {
    if (url.find('%') == std::string_view::npos)
        return std::string(url);
    std::string out;
    out.reserve(url.size());
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
            i += 2;
        } else {
            out += url[i];
        }
    }
    return out;
}

// The result holds only while URL and SCRATCH stay unchanged; a later call with the same SCRATCH
// may overwrite it.
std::string_view DecodedUrl(std::string_view url, std::string& scratch) {
    if (url.find('%') == std::string_view::npos)
        return url;
    scratch = DecodePercent(url);
    return scratch;
}

std::string_view PagePart(std::string_view url) {
    return url.substr(0, FindQueryOrAnchor(url));
}

std::string_view AnchorPart(std::string_view url) {
    const std::size_t hash = url.find('#');
    return hash == std::string_view::npos ? std::string_view() : url.substr(hash + 1);
}

// The query and anchor go first, since a '/' in them would mislead the search for the file name. A
// suffix is removed only when something precedes it, so a page named just ".html" keeps its name.
std::string_view PageBaseName(std::string_view url) {
    std::string_view page = PagePart(url);
    const std::size_t slash = page.rfind('/');
    if (slash != std::string_view::npos)
        page.remove_prefix(slash + 1);
    if (page.size() > 5 && page.substr(page.size() - 5) == ".html")
        page.remove_suffix(5);
    else if (page.size() > 4 && page.substr(page.size() - 4) == ".htm")
        page.remove_suffix(4);
    return page;
}

} // namespace quind::build
