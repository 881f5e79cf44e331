#pragma once

#include "ViewerEndpoint.h"

#include <optional>
#include <string>

namespace quind {

enum class StartOutcome {
    Started,         // this launcher started the viewer
    AlreadyStarting, // a viewer is running or being started by another launcher: none is started
    Failed,          // the viewer could not be started
};

// The viewer program: QuindServer in the directory of the launcher's own (real) file.
std::optional<std::string> ViewerProgramPath();

// Starts the viewer in a new session, not waited for, unless the lock file beside the socket shows
// that a viewer already owns the socket or is on its way to it. The started viewer inherits the
// held lock, so there is no moment in which a second launcher could start another one.
StartOutcome StartViewer(const ViewerEndpoint& endpoint);

} // namespace quind
