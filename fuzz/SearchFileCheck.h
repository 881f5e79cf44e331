#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quind::fuzz {

// Loads ScratchDir()/Search.txt, which holds BYTES, the way the viewer loads its indexes, and checks
// what lookups rely on: the loaded table's keys are in order and every record lies inside the file
// and the record buffer; words drawn from the table and from BYTES find exactly the entries a linear
// scan finds, in table order, each row carrying its entry's record. Returns the number of entries,
// or nothing when the loader rejected the file.
std::optional<std::size_t> LoadAndCheckScratchIndex(std::string_view bytes);

} // namespace quind::fuzz
