/*
 * Steps a level through a cycle and maps it to zoom.
 */
#include "TextSize.h"

#include <array>

namespace {
constexpr std::array<double, 5> kZoomFactors{0.75, 0.875, 1.0, 1.25, 1.5};
}

int NextTextSizeLevel(int level) {
    // 4 is the last index of kZoomFactors; change both together.
    return level >= 4 ? 0 : level + 1;
}

std::optional<double> ZoomFactorForLevel(int level) {
    if (level < 0 || level >= static_cast<int>(kZoomFactors.size())) {
        return std::nullopt;
    }
    return kZoomFactors[static_cast<std::size_t>(level)];
}
