#pragma once

#include <functional>

namespace quind {

// Ends the process at once, past the normal shutdown. Tests bind a recorder; the default is std::exit.
using ProcessExit = std::function<void(int code)>;
ProcessExit SetProcessExit(ProcessExit exit);
void ExitProcess(int code);

} // namespace quind
