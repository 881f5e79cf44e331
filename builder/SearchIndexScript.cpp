/*
 * Reads search index scripts, JavaScript arrays of flat objects, and turns their entries into
 * items for a sink. ParseSearchIndexScript yields entries whose texts are views into the script or
 * into the parsed result's own store of unescaped strings, so both must outlive the entries.
 * LearnModules should see the package entries before AddScriptItems runs, because entries that
 * name no module get their folder from what it learned. AddScriptItems builds URL and display
 * text, skips what the caller already knows, and passes the rest on.
 */
#include "SearchIndexScript.h"

#include "UrlPath.h"

#include <algorithm>

namespace quind::build {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t SkipBlanks(std::string_view js, std::size_t i) {
    while (i < js.size() && IsBlank(js[i]))
        ++i;
    return i;
}

// Covers code points up to 0xFFFF, all that four hex digits can give, so there is no four-byte
// form. 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Tells a closing quote from one that stands unescaped in the text: only a closing quote is
// followed, after blanks, by a comma, colon, closing bracket or the end. In "a "b" c" the two
// inner quotes are followed by b and c and so stay text.
bool EndsString(std::string_view js, std::size_t quote) {
    const std::size_t next = SkipBlanks(js, quote + 1);
    return next >= js.size() || js[next] == ',' || js[next] == '}' || js[next] == ':' || js[next] == ']';
}

// Reads the string whose opening quote is at I; returns the position after its closing quote.
// Most strings hold no escape and become a view of JS; the others are unescaped into STORE.
std::size_t ReadString(std::string_view js, std::size_t i, std::string_view& value,
                       std::deque<std::string>& store) {
    const std::size_t start = i + 1;
    std::size_t j = start;
    // First try without copying; the first backslash, or a missing closing quote, leads to the
    // slower pass below, which starts again from the beginning.
    while (j < js.size() && js[j] != '\\') {
        if (js[j] == '"' && EndsString(js, j)) {
            value = js.substr(start, j - start);
            return j + 1;
        }
        ++j;
    }
    // A deque does not move its elements when it grows at the end, so views of earlier strings
    // stay valid. The view of this one is taken only when its text is complete, as appending may
    // move it.
    std::string& out = store.emplace_back();
    i = start;
    while (i < js.size()) {
        const char c = js[i];
        if (c == '"') {
            if (EndsString(js, i)) {
                value = out;
                return i + 1;
            }
            out += c; // an unescaped quote inside the text
            ++i;
        } else if (c == '\\' && i + 1 < js.size()) {
            const char e = js[i + 1];
            i += 2;
            switch (e) {
            case 'n':
            case 'r':
            case 't':
            case 'b':
            case 'f':
                // Control characters become a blank, which keeps line breaks out of the one-line
                // records.
                out += ' ';
                break;
            case 'u': {
                unsigned cp = 0;
                std::size_t n = 0;
                for (; n < 4 && i + n < js.size(); ++n) {
                    const char h = js[i + n];
                    const int v = (h >= '0' && h <= '9')   ? h - '0'
                                  : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                                  : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                           : -1;
                    if (v < 0)
                        break;
                    cp = cp * 16 + static_cast<unsigned>(v);
                }
                // Surrogate halves are not joined: each one becomes U+FFFD, as UTF-8 has no form
                // for them.
                if (n == 4) {
                    AppendUtf8(out, (cp >= 0xD800 && cp <= 0xDFFF) ? 0xFFFD : cp);
                    i += 4;
                } else {
                    out += "\\u";
                }
                break;
            }
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            default: // an escape JSON does not know: keep it as written
                out += '\\';
                out += e;
            }
        } else {
            // Plain characters, and a backslash that is the very last character.
            out += c;
            ++i;
        }
    }
    // No closing quote was found: the value is all the remaining text, and the position returned
    // is the end of JS.
    value = out;
    return i;
}

std::string_view* Field(ScriptEntry& entry, std::string_view name) {
    if (name == "p")
        return &entry.p;
    if (name == "c")
        return &entry.c;
    if (name == "l")
        return &entry.l;
    if (name == "m")
        return &entry.m;
    if (name == "u" || name == "url")
        return &entry.u;
    // The parser still reads past the value of an unknown key, then drops it.
    return nullptr;
}

std::string Cat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    std::string out;
    out.reserve(size);
    for (const std::string_view part : parts)
        out.append(part);
    return out;
}

// "java.util" becomes "java/util/". The unnamed package gives an empty path, so that its pages are
// looked for without a package folder.
std::string PackagePath(std::string_view package) {
    if (package.empty() || package == "<Unnamed>")
        return {};
    std::string path(package);
    for (char& c : path)
        if (c == '.')
            c = '/';
    path += '/';
    return path;
}

// The entry's own module goes before the one learned for its package. The result is "java.base/"
// or the like only if the context says that the module has a folder; otherwise, or when the
// context cannot tell, it is empty.
std::string ModulePrefix(const ScriptEntry& e, std::string_view package, const ScriptContext& context) {
    std::string module(e.m);
    if (module.empty()) {
        const auto it = context.moduleOfPackage.find(std::string(package));
        if (it != context.moduleOfPackage.end())
            module = it->second;
    }
    if (module.empty() || !context.moduleHasFolder || !context.moduleHasFolder(module))
        return {};
    return module + "/";
}

std::string_view MemberWords(int k, std::string_view label, std::string_view className) {
    switch (k) {
    case 0:
        return "Enum constant in";
    case 1:
        return "Variable in";
    case 2:
        return "Static variable in";
    case 3:
        return "Constructor for";
    case 4:
        return "Element in";
    case 5:
        return "Method in";
    case 6:
        return "Static method in";
    case 7:
        return "Record component in";
    default:
        break;
    }
    // Without a usable kind number the label decides. No parenthesis means a field; a name equal
    // to the last part of the class name means a constructor, as with "Inner(int)" in
    // "Outer.Inner"; the rest are methods.
    if (label.find('(') == std::string_view::npos)
        return "Field in";
    const std::size_t dot = className.rfind('.');
    const std::string_view simple = dot == std::string_view::npos ? className : className.substr(dot + 1);
    return NameWithoutSignature(label) == simple ? "Constructor for" : "Method in";
}

std::string_view TypeWords(int k) {
    switch (k) {
    case 8:
        return "Annotation Interface in";
    case 9:
        return "Enum Class in";
    case 10:
        return "Interface in";
    case 11:
        return "Record Class in";
    case 12:
        return "Class in";
    case 13:
        return "Exception Class in";
    default:
        return "Type in";
    }
}

std::string_view RealPackage(std::string_view p) {
    return p == "<Unnamed>" ? std::string_view() : p;
}

} // namespace

ParsedScript ParseSearchIndexScript(std::string_view js) {
    ParsedScript parsed;
    std::vector<ScriptEntry>& entries = parsed.entries;
    // Taking the first '[' and the last ']' leaves out the assignment before the array and any
    // code behind it.
    const std::size_t open = js.find('[');
    const std::size_t close = js.rfind(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return parsed;
    // Cut before the closing bracket, so that the loops below can take the end of JS as the end of
    // the array. Positions found so far stay valid, as only the tail goes.
    js = js.substr(0, close);
    // One entry per object: counting them first spares the growing of a large vector.
    entries.reserve(
        static_cast<std::size_t>(std::count(js.begin() + static_cast<std::ptrdiff_t>(open), js.end(), '{')));
    std::size_t i = open + 1;
    std::string_view key;
    std::string_view value;
    while (true) {
        // Jumping to the next brace skips commas and blanks between objects, and also picks up
        // again after an object that could not be read to its end.
        i = js.find('{', i);
        if (i == std::string_view::npos)
            break;
        ++i;
        ScriptEntry entry;
        while (true) {
            i = SkipBlanks(js, i);
            if (i >= js.size() || js[i] == '}')
                break;
            if (js[i] == ',') {
                ++i;
                continue;
            }
            if (js[i] == '"') {
                i = ReadString(js, i, key, parsed.unescaped);
            } else {
                // Keys may also stand without quotes, as in {l:"x"}.
                const std::size_t start = i;
                while (i < js.size() && js[i] != ':' && js[i] != '}' && !IsBlank(js[i]))
                    ++i;
                key = js.substr(start, i - start);
            }
            i = SkipBlanks(js, i);
            // Without a colon there is no value to read: give up on this object but keep the
            // fields read so far.
            if (i >= js.size() || js[i] != ':')
                break;
            i = SkipBlanks(js, i + 1);
            if (i < js.size() && js[i] == '"') {
                i = ReadString(js, i, value, parsed.unescaped);
            } else {
                // A bare value such as a number runs to the next comma or brace, less its trailing
                // blanks.
                const std::size_t start = i;
                while (i < js.size() && js[i] != ',' && js[i] != '}')
                    ++i;
                value = js.substr(start, i - start);
                while (!value.empty() && IsBlank(value.back()))
                    value.remove_suffix(1);
            }
            if (key == "k") {
                int k = 0;
                // At most three digits, so k cannot overflow. The ", true" is needed because the
                // assignment yields k itself, and a k of 0 would otherwise count as a failed
                // digit. Anything else becomes -1, for which MemberWords goes by the label and
                // TypeWords says "Type in".
                bool digits = !value.empty() && value.size() < 4;
                for (const char c : value)
                    digits = digits && c >= '0' && c <= '9' && ((k = k * 10 + (c - '0')), true);
                entry.k = digits ? k : -1;
            } else if (std::string_view* field = Field(entry, key)) {
                *field = value;
            }
        }
        // An entry without a label has no name to index.
        if (!entry.l.empty())
            entries.push_back(std::move(entry));
        if (i < js.size())
            ++i;
    }
    return parsed;
}

// Packages that name no module add nothing here, so ModulePrefix finds none for them and gives no
// folder.
void LearnModules(const std::vector<ScriptEntry>& packages, ScriptContext& context) {
    for (const ScriptEntry& e : packages)
        if (!e.m.empty())
            context.moduleOfPackage.emplace(std::string(e.l), std::string(e.m));
}

void AddScriptItems(ScriptKind kind, std::span<const ScriptEntry> entries, const ScriptContext& context,
                    const KnownItem& known, ItemSink& sink) {
    std::string scratch;
    // KNOWN is optional; without it nothing counts as known. It is asked with the decoded URL,
    // while the sink gets the URL as built.
    auto isKnown = [&](const std::string& url, ItemKind itemKind, std::string_view name) {
        return known && known(DecodedUrl(url, scratch), itemKind, name);
    };
    // Thousands of entries share each package: find its folder once.
    std::unordered_map<std::string_view, std::string> folderOfPackage;
    std::string own;
    // Entries with a module of their own bypass the map, since it is keyed by package alone. The
    // reference they get is to OWN, which the next such call overwrites, so use it at once.
    auto folder = [&](const ScriptEntry& e, std::string_view package) -> const std::string& {
        if (!e.m.empty()) {
            own = ModulePrefix(e, package, context) + PackagePath(package);
            return own;
        }
        auto it = folderOfPackage.find(package);
        if (it == folderOfPackage.end())
            it = folderOfPackage.emplace(package, ModulePrefix(e, package, context) + PackagePath(package))
                     .first;
        return it->second;
    };
    for (const ScriptEntry& e : entries) {
        switch (kind) {
        case ScriptKind::Module: {
            const bool folder = context.moduleHasFolder && context.moduleHasFolder(e.l);
            // An address given by the script wins. Otherwise "java.base" leads to
            // "java.base/module-summary.html" if modules have folders, else to
            // "java.base-summary.html".
            const std::string url = !e.u.empty() ? std::string(e.u)
                                    : folder     ? Cat({e.l, "/module-summary.html"})
                                                 : Cat({e.l, "-summary.html"});
            if (!isKnown(url, ItemKind::Module, e.l))
                sink.AddWhole(ItemKind::Module, e.l, Cat({e.l, " - module ", e.l}), url);
            break;
        }
        case ScriptKind::Package: {
            // This label is a link to the list of packages, not a package; "All Classes" below is
            // the same for types.
            if (e.l == "All Packages")
                break;
            const std::string url =
                !e.u.empty() ? std::string(e.u) : Cat({folder(e, e.l), "package-summary.html"});
            if (!isKnown(url, ItemKind::Package, e.l))
                sink.AddWhole(ItemKind::Package, e.l, Cat({e.l, " - package ", e.l}), url);
            break;
        }
        case ScriptKind::Type: {
            if (e.l.starts_with("All Classes"))
                break;
            const std::string_view package = RealPackage(e.p);
            // Package java.util, label Map.Entry and kind 10 give "java.util/Map.Entry.html",
            // after the module folder if there is one, and the text "Map.Entry - Interface in
            // java.util".
            const std::string url = !e.u.empty() ? std::string(e.u) : Cat({folder(e, package), e.l, ".html"});
            const std::string_view nested = NameWithoutSignature(e.l);
            const std::string qualified = package.empty() ? std::string(nested) : Cat({package, ".", nested});
            if (isKnown(url, ItemKind::Type, qualified))
                break;
            sink.AddType(ItemKind::Type, package, nested, {},
                         Cat({e.l, " - ", TypeWords(e.k), package.empty() ? "" : " ", package}), url);
            break;
        }
        case ScriptKind::Member: {
            const std::string_view package = RealPackage(e.p);
            // For a member, u is only the anchor within the class page, not a whole address;
            // without it the label serves. "add(E)" of java.util and List ends in
            // "java.util/List.html#add(E)".
            const std::string url = Cat({folder(e, package), e.c, ".html#", e.u.empty() ? e.l : e.u});
            if (isKnown(url, ItemKind::Member, {}))
                break;
            const std::string_view words = MemberWords(e.k, e.l, e.c);
            const std::string display =
                Cat({e.l, " - ", words, " ", package, package.empty() ? "" : ".", e.c});
            // The wording from MemberWords also picks the branch, so a change to that text there
            // must be made here too. A constructor goes in under its class with no member name;
            // other members go in without their signature.
            if (words == "Constructor for")
                sink.AddType(ItemKind::Constructor, package, e.c, {}, display, url);
            else
                sink.AddType(ItemKind::Member, package, e.c, NameWithoutSignature(e.l), display, url);
            break;
        }
        }
    }
}

} // namespace quind::build
