/*
 * Turns the <dt> entries of an alphabetical index into items for an ItemSink. ParseEntries finds
 * each entry, ReadEntry gathers its raw text and first two links, and AddEntry decodes these and
 * works out from the description what kind of item it is. ParseIndexPage runs this over a whole
 * page with a decoder of its own. ParseIndexStretch runs it over part of a page with a decoder
 * from the caller, cutting at entry starts so that neighbouring stretches neither share nor split
 * an entry.
 */
#include "IndexPageParser.h"

#include "HtmlScan.h"
#include "PageText.h"
#include "UrlPath.h"

#include <array>
#include <span>
#include <string>

namespace quind::build {

namespace {

struct RawEntry {
    std::string text;       // all text of the entry, entities still encoded
    std::string firstLink;  // text of the first link
    std::string secondLink; // text of the second link: the container's name
    // A view into the page, unlike the copied texts above, so it is valid only while the page is.
    std::string_view href;  // of the first link
};

// Closing tags have a shorter list, so inline ends such as </a> or </span> do not cut an entry
// short.
bool EndsEntry(const HtmlTag& tag) {
    static constexpr std::array<std::string_view, 14> kOpen{"dt", "dd", "dl",  "h1",    "h2", "h3", "h4",
                                                            "h5", "h6", "div", "table", "p",  "hr", "li"};
    static constexpr std::array<std::string_view, 5> kClose{"dt", "dl", "body", "div", "html"};
    for (const std::string_view n :
         tag.closing ? std::span<const std::string_view>(kClose) : std::span<const std::string_view>(kOpen))
        if (EqualsIgnoreCase(tag.name, n))
            return true;
    return false;
}

// Reads the entry whose <dt> tag ends at POS; returns where scanning goes on.
std::size_t ReadEntry(std::string_view html, std::size_t pos, RawEntry& entry) {
    int link = 0; // 0 before the first link, 1 inside it, 2 between, 3 inside the second, 4 after
    while (pos < html.size()) {
        const std::size_t lt = html.find('<', pos);
        const std::size_t textEnd = lt == std::string_view::npos ? html.size() : lt;
        const std::string_view text = html.substr(pos, textEnd - pos);
        entry.text.append(text);
        if (link == 1)
            entry.firstLink.append(text);
        else if (link == 3)
            entry.secondLink.append(text);
        if (lt == std::string_view::npos)
            return html.size();
        const std::optional<HtmlTag> tag = ReadTag(html, lt);
        if (!tag) {
            pos = SkipNonTag(html, lt);
            // A stray '<' is part of the text and is kept; a skipped comment moves further than
            // one byte and leaves nothing.
            if (pos == lt + 1)
                entry.text += '<';
            continue;
        }
        // Returns the position of the ending tag, not the one after it, because that tag may be
        // the <dt> of the next entry.
        if (EndsEntry(*tag))
            return lt;
        if (EqualsIgnoreCase(tag->name, "a")) {
            if (!tag->closing && (link == 0 || link == 2)) {
                // An <a> without href is only a named anchor. It leaves the state as it is, so it
                // cannot be taken for the first or second link.
                if (const auto href = Attribute(tag->attrs, "href")) {
                    if (link == 0)
                        entry.href = *href;
                    ++link;
                }
            } else if (tag->closing && (link == 1 || link == 3)) {
                ++link;
            }
        } else if (EqualsIgnoreCase(tag->name, "br")) {
            // A line break separates words. Other inline tags add nothing, so a name split by
            // markup stays in one piece.
            entry.text += ' ';
        }
        pos = tag->end;
    }
    return pos;
}

bool IsTypeWord(std::string_view word) {
    static constexpr std::array<std::string_view, 12> kTypeWords{
        "class",  "interface",    "enum",      "enum class", "annotation type", "annotation interface",
        "record", "record class", "exception", "error",      "exception class", "annotation"};
    for (const std::string_view w : kTypeWords)
        if (EqualsIgnoreCase(word, w))
            return true;
    return false;
}

std::string_view LastToken(std::string_view text) {
    const std::size_t space = text.rfind(' ');
    return space == std::string_view::npos ? text : text.substr(space + 1);
}

// The oldest sets write an unnamed package's classes as ".Name".
std::string TidyDescription(std::string_view description) {
    // Drops a '.' that begins the text or follows a space: "Method in class .Foo" becomes "Method
    // in class Foo", while the dots inside java.util.Map stay.
    std::string out;
    out.reserve(description.size());
    for (std::size_t i = 0; i < description.size(); ++i) {
        if (description[i] == '.' && (i == 0 || description[i - 1] == ' '))
            continue;
        out += description[i];
    }
    return out;
}

// Splits the decoded entry into a head and a description, then tests the description from the most
// specific wording to the least. An entry without a link, a name or a separator is dropped.
void AddEntry(const RawEntry& raw, std::string_view pageFolder, const PageText& decode, ItemSink& sink) {
    if (raw.href.empty())
        return;
    const std::optional<std::string> url = ResolveHref(pageFolder, decode.Value(raw.href));
    if (!url)
        return;
    const std::string text = decode.Text(raw.text);
    const std::string label = decode.Text(raw.firstLink);
    const std::string_view name = NameWithoutSignature(label);
    if (name.empty())
        return;
    // After the name: " - kind and container" since 1.2, ". kind and container" in 1.1.
    std::size_t labelEnd = text.find(label);
    // The search for the separator starts after the label, so a ". " or " - " within the name or
    // its parameters is not taken for it. In "add(E) - Method in interface java.util.List" the
    // label ends at 6, the separator is at 6 and the description starts at 9.
    labelEnd = labelEnd == std::string::npos ? 0 : labelEnd + label.size();
    std::size_t sep = text.find(" - ", labelEnd);
    std::size_t sepLength = 3;
    if (sep == std::string::npos) {
        sep = text.find(". ", labelEnd);
        sepLength = 2;
    }
    if (sep == std::string::npos)
        return;
    const std::string_view head(text.data(), sep);
    const std::string description = TidyDescription(std::string_view(text).substr(sep + sepLength));
    // Both separators end up as " - ", so entries of all eras are displayed alike.
    const std::string display = std::string(head) + " - " + description;
    const std::string_view desc = description;

    // This must come before the tests below: a description like "Search tag in ..." contains " in
    // " without a type word and could end up as a member.
    if (StartsWithIgnoreCase(desc, "search tag") || StartsWithIgnoreCase(desc, "summary page"))
        return;
    if (StartsWithIgnoreCase(desc, "package")) {
        sink.AddWhole(ItemKind::Package, name, display, *url);
        return;
    }
    if (StartsWithIgnoreCase(desc, "module")) {
        sink.AddWhole(ItemKind::Module, name, display, *url);
        return;
    }
    const std::size_t in = desc.find(" in ");
    // For "Class in java.util" the words before " in " are "Class", a type word, and the last
    // token is the package. "Method in class ..." fails this test and goes on to the member case.
    if (in != std::string_view::npos && IsTypeWord(desc.substr(0, in))) {
        std::string_view package = LastToken(desc);
        if (package == "<Unnamed>" || package == "Unnamed")
            package = {};
        // The page's name holds the outer types of a nested one ("Map.Entry.html") when the
        // entry names only the innermost.
        std::string nested(name);
        const std::string base = DecodePercent(PageBaseName(*url));
        // With package java.util, base "Map.Entry" and name "Entry", the base is not
        // "java.util.Entry" and so becomes the nested name. A base "java.util.Map" for the name
        // "Map" is just the qualified name, and "Map" is kept.
        if (base != nested && base.ends_with("." + nested) &&
            (package.empty() || base != std::string(package) + "." + nested))
            nested = base;
        sink.AddType(ItemKind::Type, package, nested, {}, display, *url);
        return;
    }
    if (AnchorPart(*url).empty() && in == std::string_view::npos) {
        // No kind words and no anchor: a page of its own (a type of an unusual era).
        const std::string_view base = PageBaseName(*url);
        // The package test has to be first, since "package-summary" also ends in "-summary" and
        // would be filed as a module.
        if (base == "package-summary")
            sink.AddWhole(ItemKind::Package, name, display, *url);
        else if (base == "module-summary" || base.ends_with("-summary"))
            sink.AddWhole(ItemKind::Module, name, display, *url);
        else
            sink.AddType(ItemKind::Type, {}, name, {}, display, *url);
        return;
    }
    // A member or constructor: the container's qualified name ends the description, and the
    // container's link holds its nested name.
    const std::string_view container = LastToken(desc);
    // The decoded text is a temporary, so its name is copied into a string that the views below
    // can point into.
    const std::string linked(NameWithoutSignature(decode.Text(raw.secondLink)));
    std::string_view nested = linked;
    // For java.util.Map.Entry with the link text "Map.Entry" the nested name is "Map.Entry" and
    // the package "java.util". If the link is missing or does not match, the part after the last
    // dot is used.
    if (nested.empty() || !(container == nested || container.ends_with("." + linked))) {
        const std::size_t dot = container.rfind('.');
        nested = dot == std::string_view::npos ? container : container.substr(dot + 1);
    }
    // The extra 1 is the dot between package and nested name. A container equal to its nested name
    // has no package.
    const std::string_view package =
        container.size() > nested.size() ? container.substr(0, container.size() - nested.size() - 1) : "";
    const bool constructor = StartsWithIgnoreCase(desc, "constructor");
    if (constructor)
        sink.AddType(ItemKind::Constructor, package, nested, {}, display, *url);
    else
        sink.AddType(ItemKind::Member, package, nested, name, display, *url);
}

void ParseEntries(std::string_view html, std::string_view pagePath, const PageText& decode, ItemSink& sink) {
    const std::string_view folder = PageFolder(pagePath);
    std::size_t pos = 0;
    RawEntry entry;
    while (true) {
        const std::size_t at = FindIgnoreCase(html, "<dt", pos);
        if (at == std::string_view::npos)
            return;
        const std::optional<HtmlTag> tag = ReadTag(html, at);
        if (!tag || tag->closing || !EqualsIgnoreCase(tag->name, "dt")) {
            // Steps over "<dt" when it only begins a longer name or its tag is cut off.
            pos = at + 3;
            continue;
        }
        entry.text.clear();
        entry.firstLink.clear();
        entry.secondLink.clear();
        // One RawEntry serves all entries, so a link left from the last one would be credited to
        // an entry that has none.
        entry.href = {};
        pos = ReadEntry(html, tag->end, entry);
        AddEntry(entry, folder, decode, sink);
    }
}

} // namespace

void ParseIndexPage(std::string_view html, std::string_view pagePath, ItemSink& sink) {
    const PageText decode(html);
    ParseEntries(html, pagePath, decode, sink);
}

// Accepts the same tags as ParseEntries, so a cut made here is always a place where that function
// would start an entry.
std::size_t FirstEntryStart(std::string_view text, std::size_t from) {
    while (from < text.size()) {
        const std::size_t at = FindIgnoreCase(text, "<dt", from);
        if (at == std::string_view::npos)
            return at;
        const std::optional<HtmlTag> tag = ReadTag(text, at);
        if (tag && !tag->closing && EqualsIgnoreCase(tag->name, "dt"))
            return at;
        from = at + 3;
    }
    return std::string_view::npos;
}

void ParseIndexStretch(std::string_view text, bool pageStart, std::size_t end, std::string_view pagePath,
                       const PageText& decode, ItemSink& sink) {
    // The entry that runs into this stretch belongs to the one before.
    const std::size_t begin = pageStart ? 0 : FirstEntryStart(text, 0);
    if (begin == std::string_view::npos || begin >= end)
        return;
    // The cut is at the first entry that begins at or after END. With END at 1000 and entries at
    // 900 and 1040, the one at 900 is parsed whole and the one at 1040 is left to the next
    // stretch. With no later entry, npos is brought down to the text's size.
    const std::size_t stop = std::min(FirstEntryStart(text, end), text.size());
    ParseEntries(text.substr(begin, stop - begin), pagePath, decode, sink);
}

} // namespace quind::build
