#pragma once

#include <optional>
#include <string>

namespace quind::finder {

// The `APIs` value of the viewer's settings file (the user's, else the system-wide one), or nothing
// when it is absent or holds no text.
std::optional<std::string> ReadApisSetting();

} // namespace quind::finder
