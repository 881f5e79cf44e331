#pragma once

#include "FolderPath.h"

#include <QString>

namespace quind {

// The texts the folder picker shows after a typed path; each begins with that path as typed.
inline constexpr const char* kNotAFolder = "\nThis is not a valid folder.";
inline constexpr const char* kFileNotFolder = "\nThis is a file not a directory.";

// The generic creation failure reads differently after Select and after Enter in the folder edit.
inline constexpr const char* kSelectCannotCreate = "You do not have permission\nto create this folder.";
inline constexpr const char* kEnterCannotCreate =
    "You do not have permission or\notherwise cannot create this folder.";

void ShowPathMessage(const QString& typed, const char* reason);

// Asks whether to create TYPED; on Yes creates every missing level of PATH (TYPED resolved).
// A failed creation is reported with the text for its cause, OTHERTEXT for a cause without its own.
// True when the folder exists afterwards.
bool OfferToCreateFolder(const QString& typed, const QString& path, const char* otherText);

} // namespace quind
