/*
 * Turns what the parsers find into items whose names can serve as lookup keys. AddType and
 * AddWhole check the name parts, join them in the sink's arena and set qualifierLength; both end
 * in Add, which makes the display and address fit for a record. Whatever fails a check only raises
 * the rejected count.
 */
#include "DocItem.h"

#include "UrlPath.h"

#include <algorithm>

namespace quind::build {

namespace {

// '@' separates the fields of a record; a display keeps its look with the full-width sign.
bool HasRecordBreakers(std::string_view display) {
    return std::any_of(display.begin(), display.end(),
                       [](char c) { return c == '@' || c == '\r' || c == '\n' || c == '\0'; });
}

std::string DisplayWithoutAt(std::string_view display) {
    std::string out;
    out.reserve(display.size());
    for (const char c : display) {
        if (c == '@')
            out += "\xEF\xBC\xA0";
        else if (c == '\r' || c == '\n' || c == '\0')
            out += ' ';
        else
            out += c;
    }
    return out;
}

} // namespace

bool IsKeyName(std::string_view name) {
    if (name.empty())
        return false;
    for (const char c : name) {
        // Without the cast, the bytes of a UTF-8 name would be negative where char is signed and
        // would be refused as control bytes.
        const auto u = static_cast<unsigned char>(c);
        if (c == '@' || u <= 0x20 || u == 0x7F)
            return false;
    }
    // A dot at the end would make ForEachKeyStart begin a key at the very end of the name, where
    // nothing is left.
    return name.front() != '.' && name.back() != '.';
}

std::string_view NameWithoutSignature(std::string_view label) {
    const auto cut = std::find_if(label.begin(), label.end(), [](char c) { return c == '(' || c == '<'; });
    std::string_view name = label.substr(0, static_cast<std::size_t>(cut - label.begin()));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

void ItemSink::AddType(ItemKind kind, std::string_view package, std::string_view nested,
                       std::string_view member, std::string_view display, std::string_view url) {
    if (!IsKeyName(nested) || (!member.empty() && !IsKeyName(member)) ||
        (!package.empty() && !IsKeyName(package))) {
        ++rejected;
        return;
    }
    DocItem item;
    item.kind = kind;
    item.name = text.Store({package, package.empty() ? "" : ".", nested, member.empty() ? "" : ".", member});
    // For "java.util.Map.Entry.getKey" this is 9, so keys begin at 0, 10, 14 and 20, and none
    // begins at "util".
    item.qualifierLength = static_cast<std::uint32_t>(package.size());
    Add(item, display, url);
}

void ItemSink::AddWhole(ItemKind kind, std::string_view name, std::string_view display,
                        std::string_view url) {
    if (!IsKeyName(name)) {
        ++rejected;
        return;
    }
    DocItem item;
    item.kind = kind;
    item.name = text.Store({name});
    // Covering the full name makes ForEachKeyStart stop after the whole name.
    item.qualifierLength = static_cast<std::uint32_t>(name.size());
    Add(item, display, url);
}

void ItemSink::Add(DocItem item, std::string_view display, std::string_view url) {
    if (display.empty() || url.empty()) {
        ++rejected;
        return;
    }
    item.display =
        HasRecordBreakers(display) ? text.Store({DisplayWithoutAt(display)}) : text.Store({display});
    item.url = UrlNeedsEncoding(url) ? text.Store({EncodeUrl(url)}) : text.Store({url});
    items.push_back(item);
}

// The items are views into OTHER's arena, so the arena has to come along with them. OTHER's items
// follow the ones already here, and it is left with none.
void ItemSink::Absorb(ItemSink&& other) {
    items.insert(items.end(), other.items.begin(), other.items.end());
    text.Adopt(std::move(other.text));
    rejected += other.rejected;
    other.items = {};
    other.rejected = 0;
}

std::string_view ShortName(const DocItem& item) {
    const std::string_view name = item.name;
    // A package or module is shown whole. Otherwise the part after the last dot is taken, unless
    // that dot lies inside the package.
    if (item.qualifierLength >= name.size())
        return name;
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot < item.qualifierLength ? name : name.substr(dot + 1);
}

} // namespace quind::build
