#pragma once

#include "Posix.h"
#include "ViewerEndpoint.h"

#include <chrono>
#include <string>
#include <string_view>

namespace quind {

// How long a viewer may take to confirm that it holds the whole request; a stopped or hung viewer
// must not hang the editor that called the launcher.
inline constexpr std::chrono::milliseconds kReceiptTimeout{5000};

// Connects to the listening viewer; an invalid descriptor when none listens, or when the listener is
// another user's process.
UniqueFd FindViewerWindow(const ViewerEndpoint& endpoint);

// dwData 1, cbData the word's length plus its NUL, then the word and the NUL.
std::string EncodeLookupRequest(std::string_view word);

enum class SendOutcome {
    Handled,     // the viewer's handler has returned, or the viewer ended after taking the word
    ClosedEarly, // the viewer closed the connection before it took the word: it is ending
    NoReceipt,   // the viewer did not take the word in time
};

// Sends the request and waits until the viewer's handler has returned.
SendOutcome SendLookupRequest(const UniqueFd& viewer, std::string_view word);

} // namespace quind
