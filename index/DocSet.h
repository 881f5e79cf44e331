#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quind {

// DIRECTORY, one '/' unless it is empty or already ends with one, then NAME.
std::string JoinPath(std::string_view directory, std::string_view name);

// Directory of the running executable, with a trailing '/'.
const std::string& ProgramDir();

// DIRECTORY/NAME when it exists, else the first entry of DIRECTORY equal to NAME ignoring ASCII case.
std::optional<std::string> FindFileIgnoringCase(std::string_view directory, std::string_view name);

bool SearchFileExists(std::string_view directory);
bool IndexPageExists(std::string_view directory);

// The stamp an index records: Index.html's modification time in whole seconds.
std::optional<std::time_t> IndexPageStamp(std::string_view directory);

// True when Search.txt's header stamp equals Index.html's, or when there is no Index.html.
bool IsSearchFileCurrent(std::string_view directory);

// Runs BuildQuind from ProgramDir on DIRECTORY (one argument) and waits for it.
// Shows "Failed to run BuildQuind" when it cannot be started.
void RunIndexBuilder(const std::string& directory);

// Opens one of the program's own documents, found in ProgramDir or the installed data folder.
using DocumentOpener = std::function<void(const std::string& path)>;
DocumentOpener SetDocumentOpener(DocumentOpener opener);
void OpenProgramDocument(std::string_view name);

} // namespace quind
