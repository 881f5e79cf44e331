#pragma once

#include "Posix.h"
#include "ViewerEndpoint.h"

namespace quind {

// The lock that makes one viewer the owner of the socket. A viewer started by the launcher inherits
// it already held (its descriptor named in kLockFdVariable); any other viewer takes it itself.
// Invalid when another viewer holds it.
UniqueFd ClaimViewerLock(const ViewerEndpoint& endpoint);

} // namespace quind
