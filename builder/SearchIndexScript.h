#pragma once

#include "DocItem.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quind::build {

// One object of a search-index script; absent fields are empty, an absent "k" is -1.
struct ScriptEntry {
    std::string p; // package
    std::string c; // class of a member
    std::string l; // label
    std::string m; // module
    std::string u; // anchor or address ("url" in the older sets)
    int k = -1;    // kind, in the newest sets only
};

// Reads the objects between the first '[' and the last ']' of a script such as
// "memberSearchIndex = [ ... ];updateSearchResults();". Some javadoc versions wrote quotes and
// backslashes unescaped, so a string ends only at a '"' that a ',', ':' or '}' follows.
std::vector<ScriptEntry> ParseSearchIndexScript(std::string_view js);

enum class ScriptKind { Module, Package, Type, Member };

// What turning entries into addresses needs to know about the set.
struct ScriptContext {
    std::unordered_map<std::string, std::string> moduleOfPackage;
    std::function<bool(std::string_view module)> moduleHasFolder; // module directories (11 and later)
};

// The package-to-module map of a parsed package index.
void LearnModules(const std::vector<ScriptEntry>& packages, ScriptContext& context);

// Builds the items of one script, with addresses made as the set's search page makes them.
void AddScriptItems(ScriptKind kind, const std::vector<ScriptEntry>& entries, const ScriptContext& context,
                    ItemSink& sink);

} // namespace quind::build
