/*
 * Turns the finder's command line into a lookup, a help request or a usage error, and holds the
 * help text. The arguments are read once from left to right, and the first error or help option
 * ends the reading. Directories are checked and given their '/' as they come, while a missing or
 * empty word is reported only after the whole line has been read. Nothing is printed here and no
 * directory is opened.
 */
#include "FindCommand.h"

#include "ApiList.h"

namespace quind::finder {

// The limit of 20 is written out in this text, while the parser takes its limit from kMaxApis; a
// change to one has to be carried over to the other. The same holds for the exit codes and
// ExitStatus.
const char* const kFindQuindHelp =
    "Usage: FindQuind [--api DIR]... WORD\n"
    "\n"
    "Looks WORD up in the search indexes (Search.txt) of the API directories, ignoring ASCII letter\n"
    "case, as the Quindaloo viewer does, and prints one line per hit:\n"
    "\n"
    "    display text TAB page address relative to the directory TAB directory\n"
    "\n"
    "Hits are listed directory by directory, in the order of the directories, and in index order\n"
    "within one directory. Hits of one directory that would look alike have \" >> \" and their page\n"
    "name appended to the display text.\n"
    "\n"
    "Options:\n"
    "  --api DIR   Look in DIR. Give it once per directory, in the order wanted (at most 20).\n"
    "              A '/' is appended to DIR when it has none. Without --api, the directories\n"
    "              registered in Quindaloo are used: the APIs value of\n"
    "              $XDG_CONFIG_HOME/Tessal/Quind.conf (default ~/.config/Tessal/Quind.conf),\n"
    "              else of /etc/xdg/Tessal/Quind.conf.\n"
    "  --help      Show this text.\n"
    "  --          End of options: the next argument is the word even if it begins with '-'.\n"
    "\n"
    "Indexes that cannot be read are reported on standard error, one line each (\"Failed to open\n"
    "PATH\", \"File PATH corrupt. Regenerate it\"), and the other directories are still searched.\n"
    "\n"
    "Exit status:\n"
    "  0  at least one hit was printed\n"
    "  1  no hit: \"No help for WORD\" on standard error\n"
    "  2  wrong arguments, an empty word, no API directories, or no index that could be loaded\n";

namespace {

constexpr std::string_view kApiOption = "--api";

// ERROR is set only when nothing is returned. "docs" and "docs/" both come out as "docs/".
std::optional<std::string> CheckedApiDirectory(std::string directory, std::string& error) {
    if (directory.empty()) {
        error = "--api needs a directory";
        return std::nullopt;
    }
    // The list is stored as directories ended by ';', so one holding ';' would be read as two.
    if (directory.find(';') != std::string::npos) {
        error = "an API directory cannot contain ';': " + directory;
        return std::nullopt;
    }
    if (directory.back() != '/')
        directory += '/';
    return directory;
}

} // namespace

FindCommand ParseFindCommand(const std::vector<std::string>& arguments) {
    FindRequest request;
    std::optional<std::string> word;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty argument count as words, and after "--" everything does, so "--
        // --api" looks up "--api".
        bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            if (word)
                return UsageError{"only one word can be looked up; unexpected argument: " + argument};
            word = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            return HelpRequest{};
        } else if (argument == kApiOption || argument.starts_with("--api=")) {
            std::string value;
            if (argument == kApiOption) {
                if (i + 1 == arguments.size())
                    return UsageError{"--api needs a directory"};
                // The next argument is the value whatever it looks like: "--api --help" names the
                // directory "--help/".
                value = arguments[++i];
            } else {
                // The option name has 5 characters and the '=' is one more, so "--api=docs" yields
                // "docs". "--api=" yields an empty value, which CheckedApiDirectory refuses.
                value = argument.substr(kApiOption.size() + 1);
            }
            std::string error;
            auto directory = CheckedApiDirectory(std::move(value), error);
            if (!directory)
                return UsageError{error};
            // Created on the first --api, so an unset list means that none was given, and a set
            // list in a returned request is not empty.
            if (!request.apiDirectories)
                request.apiDirectories.emplace();
            // Tested before adding, so exactly kMaxApis directories are accepted. A directory
            // given twice counts twice.
            if (static_cast<int>(request.apiDirectories->size()) == kMaxApis)
                return UsageError{"at most " + std::to_string(kMaxApis) + " API directories can be given"};
            request.apiDirectories->push_back(std::move(*directory));
        } else {
            return UsageError{"unknown option: " + argument};
        }
    }
    if (!word)
        return UsageError{"no word to look up"};
    if (word->empty())
        return UsageError{"the word to look up is empty"};
    request.word = std::move(*word);
    return request;
}

} // namespace quind::finder
