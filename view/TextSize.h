#pragma once

#include <optional>

inline constexpr int kDefaultTextSizeLevel = 2;

// The level after LEVEL in the cycle 0 to 4; any level above 4 wraps to 0.
int NextTextSizeLevel(int level);

// The browser zoom factor of a level 0 to 4; nothing for other levels, which leave the zoom as it is.
std::optional<double> ZoomFactorForLevel(int level);
