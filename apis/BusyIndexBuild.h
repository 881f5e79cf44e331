#pragma once

#include <string>

namespace quind {

// Runs the index builder for DIRECTORY and waits, with a busy cursor. The window does not react
// meanwhile; input given while it waited is dropped afterwards rather than acted on by surprise.
void RunIndexBuilderBusy(const std::string& directory);

} // namespace quind
