#pragma once

#include <QIcon>

namespace quind {

// The toolbar's five images, in button order.
enum class ToolbarImage { Back, Forward, TextSize, AddApis, Menu };

QIcon ProgramIcon();
QIcon ToolbarIcon(ToolbarImage image);

} // namespace quind
