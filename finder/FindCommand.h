#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quind::finder {

enum ExitStatus { kExitFound = 0, kExitNoHelp = 1, kExitUsage = 2 };

// A lookup: WORD in the directories given with --api, or, when there were none, in the settings file's.
struct FindRequest {
    std::optional<std::vector<std::string>> apiDirectories;
    std::string word;
};
struct HelpRequest {};
struct UsageError {
    std::string text;
};
using FindCommand = std::variant<FindRequest, HelpRequest, UsageError>;

// ARGUMENTS are the command line without the program name.
FindCommand ParseFindCommand(const std::vector<std::string>& arguments);

extern const char* const kFindQuindHelp;

} // namespace quind::finder
