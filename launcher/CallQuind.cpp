// CallQuind: hands the last identifier of its command line to the viewer, starting it when needed.

#include "ExtractLastIdentifier.h"
#include "StartViewer.h"
#include "ViewerEndpoint.h"
#include "ViewerLink.h"

#include <cstdio>
#include <thread>

namespace quind {
namespace {

constexpr int kTriesAfterStart = 10;
constexpr std::chrono::milliseconds kPauseBetweenTries{1000};

// The viewer's socket, starting the viewer when nobody listens. A launcher that finds another one
// starting the viewer only watches; should that viewer die unseen, it starts one itself.
UniqueFd ReachViewer(const ViewerEndpoint& endpoint) {
    if (auto viewer = FindViewerWindow(endpoint); viewer.Valid()) {
        return viewer;
    }
    bool startedHere = false;
    for (int tries = 0; tries < kTriesAfterStart; ++tries) {
        if (!startedHere) {
            switch (StartViewer(endpoint)) {
            case StartOutcome::Failed:
                return {};
            case StartOutcome::Started:
                startedHere = true;
                tries = 0; // ten tries from this start, the first at once
                break;
            case StartOutcome::AlreadyStarting:
                break;
            }
        }
        if (auto viewer = FindViewerWindow(endpoint); viewer.Valid()) {
            return viewer;
        }
        std::this_thread::sleep_for(kPauseBetweenTries);
    }
    return {};
}

bool HandOver(const std::string& word) {
    const auto endpoint = LocateViewerEndpoint();
    if (!endpoint) {
        return false;
    }
    // A viewer that is ending may accept the connection and close it unread: look for (or start)
    // the next one once more.
    for (int round = 0; round < 2; ++round) {
        const UniqueFd viewer = ReachViewer(*endpoint);
        if (!viewer.Valid()) {
            return false;
        }
        // The viewer raises and activates its own window on receipt: one process cannot do it for
        // another here.
        switch (SendLookupRequest(viewer, word)) {
        case SendOutcome::Handled:
            return true;
        case SendOutcome::NoReceipt:
            return false;
        case SendOutcome::ClosedEarly:
            break;
        }
    }
    return false;
}

} // namespace
} // namespace quind

int main(int argc, char** argv) {
    // The text after the program's name, as one line: the shell has split it at blanks.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        commandLine += (i > 1 ? " " : "");
        commandLine += argv[i];
    }
    const auto word = quind::ExtractLastIdentifier(commandLine);
    if (!word) {
        return 0;
    }
    if (!quind::HandOver(*word)) {
        std::fputs("Failed to invoke Quindaloo\n", stderr);
        return 1;
    }
    return 0;
}
