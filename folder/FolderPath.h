#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quind {

// What a typed path names on disk; a missing path also covers one that cannot be reached.
enum class PathKind { Folder, File, UnderFile, Missing };
PathKind ClassifyPath(const std::string& path);

// Creates every missing folder along PATH; true when PATH is a folder afterwards.
bool MakeFolderPath(const std::string& path);

// Why a folder could not be created, judged by the file system that would have held it.
enum class CreationFailure { WriteProtected, Network, OpticalMedium, Other };
CreationFailure CreationFailureFor(std::string_view fileSystemType, bool readOnly);
// Looks at the nearest existing folder above PATH.
CreationFailure WhyCreationFailed(const std::string& path);

// The name of the only folder in DIRECTORY whose name starts with PREFIX (case counts); nothing when
// there is none or more than one. Hidden entries take part only when PREFIX starts with '.'.
std::optional<std::string> SoleFolderStartingWith(const std::string& directory, std::string_view prefix);

} // namespace quind
