/*
 * Builds the program's icons from SVG files in the Qt resource system, one fixed path for each
 * image.
 */
#include "Images.h"

namespace quind {

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/icons/quindaloo.svg"));
}

QIcon ToolbarIcon(ToolbarImage image) {
    switch (image) {
    case ToolbarImage::Back:
        return QIcon(QStringLiteral(":/icons/back.svg"));
    case ToolbarImage::Forward:
        return QIcon(QStringLiteral(":/icons/forward.svg"));
    case ToolbarImage::TextSize:
        return QIcon(QStringLiteral(":/icons/textsize.svg"));
    case ToolbarImage::AddApis:
        return QIcon(QStringLiteral(":/icons/addapis.svg"));
    case ToolbarImage::Menu:
        return QIcon(QStringLiteral(":/icons/menu.svg"));
    }
    // Reached only by a value outside the enumeration, which then yields a null icon.
    return {};
}

} // namespace quind
