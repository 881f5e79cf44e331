/*
 * Turns the command line into one of three outcomes, help, a usage error or a search, each with
 * its own exit status. A search takes its API list from the request and reads the settings only
 * when the request names no directories.
 */
#include "FindCommand.h"
#include "FindLookup.h"
#include "SettingsApis.h"

#include "ApiList.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    using namespace quind::finder;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    FindCommand command = ParseFindCommand(arguments);
    if (std::holds_alternative<HelpRequest>(command)) {
        std::fputs(kFindQuindHelp, stdout);
        // Flushing here lets a failed write, such as one to a full disk, show in the exit status.
        return std::fflush(stdout) == 0 ? kExitFound : kExitUsage;
    }
    if (const auto* error = std::get_if<UsageError>(&command)) {
        std::fprintf(stderr, "FindQuind: %s\nTry 'FindQuind --help' for more information.\n",
                     error->text.c_str());
        return kExitUsage;
    }
    const auto& request = std::get<FindRequest>(command);
    std::optional<std::string> apis =
        request.apiDirectories ? quind::FormatApiList({*request.apiDirectories}) : ReadApisSetting();
    return FindAndPrint(request.word, apis, stdout, stderr);
}
