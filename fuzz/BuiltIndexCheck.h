#pragma once

#include "DocItem.h"

#include <vector>

namespace quind::fuzz {

// Writes ITEMS into ScratchDir()/Search.txt as BuildQuind writes an index, then loads it as the viewer
// does: whatever a parser found, the viewer must accept the index, hold every one of its entries and
// answer every lookup exactly (LoadAndCheckScratchIndex).
void RequireBuiltIndexLoads(std::vector<build::DocItem> items);

} // namespace quind::fuzz
