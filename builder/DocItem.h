#pragma once

#include "TextArena.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quind::build {

// The order among equal keys: types first, then constructors, members, packages, modules.
enum class ItemKind : std::uint8_t { Type = 0, Constructor = 1, Member = 2, Package = 3, Module = 4 };

// One documented thing and where its documentation is. The texts live in the TextArena of the
// ItemSink that made the item, or of the one that took it over.
struct DocItem {
    ItemKind kind = ItemKind::Type;
    // How much of NAME is only ever found whole: the package of a type or member; all of a package's
    // or module's name.
    std::uint32_t qualifierLength = 0;
    // The fully qualified name: "java.util.Map.Entry.getKey", "java.util.Map.Entry" (also for a
    // constructor), "java.util", "java.base".
    std::string_view name;
    std::string_view display; // "put(K, V) - Method in class java.util.HashMap"
    std::string_view url;     // relative to the documentation root, as a browser takes it
};

// What the parsers find; names that cannot be keys are counted, not kept.
struct ItemSink {
    std::vector<DocItem> items;
    TextArena text;
    std::size_t rejected = 0;

    // Takes over OTHER's items with their texts.
    void Absorb(ItemSink&& other);

    // PACKAGE may be empty (the unnamed package); NESTED is "Map.Entry"; MEMBER empty for a type
    // or a constructor.
    void AddType(ItemKind kind, std::string_view package, std::string_view nested, std::string_view member,
                 std::string_view display, std::string_view url);
    // A package or module, found only by its full name.
    void AddWhole(ItemKind kind, std::string_view name, std::string_view display, std::string_view url);

private:
    void Add(DocItem item, std::string_view display, std::string_view url);
};

// A name that can be looked up: not empty, no '@', no blanks or control bytes.
bool IsKeyName(std::string_view name);

// Calls VISIT with each position in ITEM.name where one of its keys begins: the whole name, the
// name without its package, and each shorter tail after a '.' of the nested part ("Entry.getKey",
// "getKey").
template <class Visit> void ForEachKeyStart(const DocItem& item, Visit&& visit) {
    const std::string_view name = item.name;
    const std::uint32_t q = item.qualifierLength;
    visit(std::uint32_t{0});
    if (q >= name.size())
        return;
    if (q > 0)
        visit(q + 1);
    for (std::size_t i = q + 1; i < name.size(); ++i)
        if (name[i] == '.')
            visit(static_cast<std::uint32_t>(i + 1));
}

// The name a user sees first: the last part of the name ("getKey", "Entry", "java.util").
std::string_view ShortName(const DocItem& item);

// "put(K, V)" -> "put", "AbstractCircuitBreaker<T>" -> "AbstractCircuitBreaker".
std::string_view NameWithoutSignature(std::string_view label);

} // namespace quind::build
