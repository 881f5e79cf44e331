#pragma once

#include "DocItem.h"

#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quind::build {

// One object of a search-index script; absent fields are empty, an absent "k" is -1.
struct ScriptEntry {
    std::string_view p; // package
    std::string_view c; // class of a member
    std::string_view l; // label
    std::string_view m; // module
    std::string_view u; // anchor or address ("url" in the older sets)
    int k = -1;         // kind, in the newest sets only
};

// The entries point into the script's text, or into UNESCAPED for the few strings with escapes.
struct ParsedScript {
    std::vector<ScriptEntry> entries;
    std::deque<std::string> unescaped;
};

// Reads the objects between the first '[' and the last ']' of a script such as
// "memberSearchIndex = [ ... ];updateSearchResults();". Some javadoc versions wrote quotes and
// backslashes unescaped, so a string ends only at a '"' that a ',', ':' or '}' follows.
// The result refers to JS, which must outlive it.
ParsedScript ParseSearchIndexScript(std::string_view js);

enum class ScriptKind { Module, Package, Type, Member };

// What turning entries into addresses needs to know about the set.
struct ScriptContext {
    std::unordered_map<std::string, std::string> moduleOfPackage;
    std::function<bool(std::string_view module)> moduleHasFolder; // module directories (11 and later)
};

// The package-to-module map of a parsed package index.
void LearnModules(const std::vector<ScriptEntry>& packages, ScriptContext& context);

// Tells whether an item is known already, by its address with escapes undone, its kind and name.
using KnownItem = std::function<bool(std::string_view decodedUrl, ItemKind kind, std::string_view name)>;

// Builds the items of one script, with addresses made as the set's search page makes them; those
// KNOWN says are there already are left out (an empty KNOWN leaves out none).
void AddScriptItems(ScriptKind kind, std::span<const ScriptEntry> entries, const ScriptContext& context,
                    const KnownItem& known, ItemSink& sink);

} // namespace quind::build
