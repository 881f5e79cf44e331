/*
 * Turns the HTML of a documentation set into index items: ParseClassList finds the types that a
 * list page links to, and ParseClassPage finds the constructors and members described on one
 * type's page. Both walk the tags once from start to end, remember the section they are in, and
 * hand each find to the sink with a display text and a URL. The two are tied by the display text,
 * since ParseClassPage reads the kind of a type back out of the form that ParseClassList writes.
 */
#include "ClassPages.h"

#include "HtmlScan.h"
#include "PageText.h"
#include "UrlPath.h"

#include <optional>

namespace quind::build {

namespace {

// "class in java.util" -> "Class"; "enum class in x" -> "Enum Class"; "annotation in x" -> "Annotation Type".
std::string KindFromTitle(std::string_view title) {
    // A title without " in " gives an empty kind, which lets ParseClassList fall back on other
    // signs.
    const std::size_t in = title.find(" in ");
    std::string words(in == std::string_view::npos ? std::string_view() : title.substr(0, in));
    if (words == "annotation")
        words = "annotation type";
    // Raises the first letter and each letter after a space, ASCII only.
    bool start = true;
    for (char& c : words) {
        if (start && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
        start = c == ' ';
    }
    return words;
}

// Only the beginning has to match, so "Class Summary" gives "Class" and "Exceptions" gives
// "Exception". Other headings give an empty string.
std::string KindFromHeading(std::string_view heading) {
    for (const std::string_view kind :
         {"Interface", "Class", "Exception", "Error", "Enum", "Annotation Type"})
        if (StartsWithIgnoreCase(heading, kind))
            return std::string(kind);
    return {};
}

bool IsHeading(std::string_view name) {
    return name.size() == 2 && (name[0] == 'h' || name[0] == 'H') && name[1] >= '1' && name[1] <= '6';
}

// The folder "java.base/java/util/" with java.base among the modules gives "java.util"; without
// that module the first part would stay in the package. A folder that is just a module gives an
// empty package.
std::string PackageFromPath(std::string_view url, const std::set<std::string, std::less<>>& modules) {
    std::string_view folder = PageFolder(PagePart(url));
    if (!folder.empty())
        folder.remove_suffix(1);
    const std::size_t slash = folder.find('/');
    if (slash != std::string_view::npos && modules.contains(folder.substr(0, slash)))
        folder.remove_prefix(slash + 1);
    else if (modules.contains(folder))
        folder = {};
    std::string package(folder);
    for (char& c : package)
        if (c == '/')
            c = '.';
    return package;
}

// Reads the text up to the tag that closes the element whose start tag ended at POS. With
// IMAGEWORDS an image counts by its alt text (the 1.1 headings are images).
std::string_view TextUntilClose(std::string_view html, std::size_t pos, std::string_view name,
                                std::string& raw, bool imageWords = false) {
    // The result is a view of RAW, so it is good only until RAW is next changed. POS is a copy:
    // the caller goes on right behind the start tag and still meets the tags inside the element.
    // The first closing tag of that name ends the text, and without one it runs to the end of the
    // page.
    raw.clear();
    while (pos < html.size()) {
        const std::size_t lt = html.find('<', pos);
        if (lt == std::string_view::npos)
            break;
        raw.append(html.substr(pos, lt - pos));
        const std::optional<HtmlTag> tag = ReadTag(html, lt);
        if (!tag) {
            pos = SkipNonTag(html, lt);
            continue;
        }
        pos = tag->end;
        if (tag->closing && EqualsIgnoreCase(tag->name, name))
            break;
        if (imageWords && !tag->closing && EqualsIgnoreCase(tag->name, "img"))
            if (const auto alt = Attribute(tag->attrs, "alt")) {
                // The space keeps the image's words apart from the text before it.
                raw += ' ';
                raw.append(*alt);
            }
    }
    return raw;
}

std::string SimplifyParameter(std::string_view param) {
    while (!param.empty() && param.front() == ' ')
        param.remove_prefix(1);
    std::string suffix;
    // Each "[]" or ":A" at the end is one array dimension, so "int:A:A" becomes "int[][]".
    while (param.ends_with("[]") || param.ends_with(":A")) {
        suffix += "[]";
        param.remove_suffix(2);
    }
    // The dots must go before the search for the last '.', or "java.lang.Object..." would lose its
    // whole name. It becomes "Object...".
    if (param.ends_with("...")) {
        suffix = "..." + suffix;
        param.remove_suffix(3);
    }
    const std::size_t dot = param.rfind('.');
    if (dot != std::string_view::npos)
        param.remove_prefix(dot + 1);
    return std::string(param) + suffix;
}

// Empty pieces are dropped, so an empty list gives "()" and "int,java.lang.String" gives "(int,
// String)".
std::string JoinParameters(std::string_view list, char separator) {
    std::string out = "(";
    std::size_t start = 0;
    bool first = true;
    while (start < list.size()) {
        std::size_t end = list.find(separator, start);
        if (end == std::string_view::npos)
            end = list.size();
        const std::string param = SimplifyParameter(list.substr(start, end - start));
        if (!param.empty()) {
            if (!first)
                out += ", ";
            out += param;
            first = false;
        }
        start = end + 1;
    }
    return out + ")";
}

} // namespace

// Both "add(int,java.lang.Object)" and "add-int-java.lang.Object-" give "(int, Object)". An anchor
// with neither form, such as that of a field, gives an empty string.
std::string SignatureFromAnchor(std::string_view anchor, std::string_view member) {
    const std::size_t open = anchor.find('(');
    if (open != std::string_view::npos) {
        const std::size_t close = anchor.rfind(')');
        if (close == std::string_view::npos || close < open)
            return {};
        return JoinParameters(anchor.substr(open + 1, close - open - 1), ',');
    }
    if (anchor.size() > member.size() && anchor.starts_with(member) && anchor[member.size()] == '-') {
        // Only one final '-' is removed: "size--" leaves "-" after the member and its separator,
        // then nothing, which gives "()".
        std::string_view rest = anchor.substr(member.size() + 1);
        if (rest.ends_with('-'))
            rest.remove_suffix(1);
        return JoinParameters(rest, '-');
    }
    return {};
}

void ParseClassList(std::string_view html, std::string_view pagePath, std::string_view package,
                    const std::set<std::string, std::less<>>& modules, ItemSink& sink) {
    const PageText decode(html);
    const std::string_view folder = PageFolder(pagePath);
    std::string sectionKind;
    int italic = 0;
    std::string raw;
    std::size_t pos = 0;
    while (const std::optional<HtmlTag> tag = NextTag(html, pos)) {
        if (IsHeading(tag->name) && !tag->closing) {
            const std::string heading = decode.Text(TextUntilClose(html, pos, tag->name, raw, true));
            // A heading that names no kind leaves the earlier kind in force.
            if (const std::string kind = KindFromHeading(heading); !kind.empty())
                sectionKind = kind;
            continue;
        }
        if (EqualsIgnoreCase(tag->name, "i") || EqualsIgnoreCase(tag->name, "em")) {
            // Counts open italic elements. A stray closing tag must not take the count below zero,
            // or the next opening tag would go unnoticed.
            italic += tag->closing ? (italic > 0 ? -1 : 0) : 1;
            continue;
        }
        if (tag->closing || !EqualsIgnoreCase(tag->name, "a"))
            continue;
        const std::optional<std::string_view> href = Attribute(tag->attrs, "href");
        if (!href)
            continue;
        const std::optional<std::string> url = ResolveHref(folder, decode.Value(*href));
        const std::string text = decode.Text(TextUntilClose(html, pos, "a", raw));
        if (!url)
            continue;
        const std::string name(NameWithoutSignature(text));
        // A link counts as a type only if its text is the page's name or the part after a dot:
        // "Double" fits both "Double" and "java.lang.Double". This drops navigation links, whose
        // text differs from the page name.
        const std::string base = DecodePercent(PageBaseName(*url));
        const bool qualifiedPage = base.ends_with("." + name);
        if (name.empty() || (base != name && !qualifiedPage) || !IsKeyName(name))
            continue;
        const std::optional<std::string_view> title = Attribute(tag->attrs, "title");
        const std::string titleText = title ? decode.Value(*title) : std::string();
        std::string kind = KindFromTitle(titleText);
        // The title is the most exact source, then the section heading. Italics mark an interface
        // only when both are missing.
        if (kind.empty())
            kind = !sectionKind.empty() ? sectionKind : italic > 0 ? "Interface" : "Class";
        // The title is asked first here too: "class in java.util" gives "java.util". Then come the
        // package of the list, the front of a page name such as "java.lang.Double", and last the
        // page's folder.
        std::string typePackage;
        if (const std::size_t in = titleText.find(" in "); in != std::string::npos)
            typePackage = titleText.substr(in + 4);
        else if (!package.empty())
            typePackage = package;
        else if (qualifiedPage && base != name)
            typePackage = base.substr(0, base.size() - name.size() - 1);
        else
            typePackage = PackageFromPath(*url, modules);
        // Keep the " - " and " in " separators, as ParseClassPage searches for them.
        const std::string display = name + " - " + kind + " in " + typePackage;
        // For "Entry" in java.util, the pages "Map.Entry" and "java.util.Map.Entry" both give
        // "Map.Entry". For "Double" in java.lang, the page "java.lang.Double" leaves the plain
        // name.
        std::string nested = name;
        // A page named "java.lang.Double" (1.1) holds its package; "Map.Entry" holds outer types.
        if (qualifiedPage && base != typePackage + "." + name && !typePackage.empty() &&
            base.starts_with(typePackage + "."))
            nested = base.substr(typePackage.size() + 1);
        else if (qualifiedPage && (typePackage.empty() || !base.starts_with(typePackage + ".")))
            nested = base;
        sink.AddType(ItemKind::Type, typePackage, nested, {}, display, *url);
    }
}

void ParseClassPage(std::string_view html, const DocItem& type, ItemSink& sink) {
    const PageText decode(html);
    const std::string page(PagePart(type.url));
    // These views point into TYPE, which must therefore stay in place while the sink takes new
    // items. The qualifier is the package; the 1 added below skips the dot behind it.
    const std::string_view qualified = type.name;
    const std::string_view package = std::string_view(type.name).substr(0, type.qualifierLength);
    const std::string_view nested =
        type.qualifierLength == 0 ? qualified : qualified.substr(type.qualifierLength + 1);
    // In "Map - Interface in java.util" the dash is at 3 and " in " at 15, so nine characters from
    // 6 on give "Interface". Searching from the dash on keeps an " in " before it from matching.
    const std::size_t dash = type.display.find(" - ");
    const std::size_t in = type.display.find(" in ", dash == std::string::npos ? 0 : dash);
    std::string typeWord(dash != std::string::npos && in != std::string::npos
                             ? type.display.substr(dash + 3, in - dash - 3)
                             : std::string_view("class"));
    for (char& c : typeWord)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));

    std::string section; // the detail section we are in ("method", "constructor", ...); empty outside
    // The latest anchor seen, waiting for the heading it belongs to.
    std::string anchor;
    std::string raw;
    std::size_t pos = 0;
    while (const std::optional<HtmlTag> tag = NextTag(html, pos)) {
        if (tag->closing)
            continue;
        if (EqualsIgnoreCase(tag->name, "script") || EqualsIgnoreCase(tag->name, "style")) {
            // Their text may hold '<' that starts no tag.
            const std::size_t close = FindIgnoreCase(html, std::string("</") + std::string(tag->name), pos);
            // Stops at the closing tag, which the loop then skips. An element that is never closed
            // ends the scan.
            pos = close == std::string_view::npos ? html.size() : close;
            continue;
        }
        std::optional<std::string_view> id = Attribute(tag->attrs, "id");
        // Only an "a" element uses its name as an anchor; on others, such as "meta", a name means
        // something else.
        if (!id && EqualsIgnoreCase(tag->name, "a"))
            id = Attribute(tag->attrs, "name");
        if (id) {
            std::string value = decode.Value(*id);
            // Folding makes "method_detail", "method-detail" and "method.detail" alike. The
            // section is the part before the first dot, so "enum.constant.detail" gives "enum".
            std::string folded = value;
            for (char& c : folded) {
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c + ('a' - 'A'));
                if (c == '_' || c == '-')
                    c = '.';
            }
            if (folded.ends_with(".detail") || folded.ends_with(".details")) {
                section = folded.substr(0, folded.find('.'));
                anchor.clear();
                continue;
            }
            if (folded.starts_with("navbar.bottom") || folded == "footer")
                section.clear();
            // The unfolded value is kept because the URL needs the anchor as the page spells it.
            anchor = std::move(value);
        }
        if (!IsHeading(tag->name) || section.empty())
            continue;
        const std::string heading = decode.Text(TextUntilClose(html, pos, tag->name, raw));
        // An anchor serves one heading only. A section's own heading, such as "Method Detail",
        // finds it empty after the clearing above and is skipped.
        const std::string memberAnchor = std::move(anchor);
        anchor.clear();
        if (memberAnchor.empty() || !IsKeyName(heading) || heading.find_first_of("()<>") != std::string::npos)
            continue;
        const std::string url = page + "#" + memberAnchor;
        const bool constructor = section == "constructor";
        const std::string signature = SignatureFromAnchor(memberAnchor, heading);
        const std::string words = constructor             ? "Constructor for"
                                  : section == "method"   ? "Method in"
                                  : section == "field"    ? "Variable in"
                                  : section == "enum"     ? "Enum constant in"
                                  : section == "property" ? "Property in"
                                                          : "Element in";
        // For add in java.util.List this gives "add(int, Object) - Method in interface
        // java.util.List".
        const std::string display =
            heading + signature + " - " + words + " " + typeWord + " " + std::string(qualified);
        // A constructor is filed under the type's name, a member under its own heading within the
        // type.
        if (constructor)
            sink.AddType(ItemKind::Constructor, package, nested, {}, display, url);
        else
            sink.AddType(ItemKind::Member, package, nested, heading, display, url);
    }
}

} // namespace quind::build
