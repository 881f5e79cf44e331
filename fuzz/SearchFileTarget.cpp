// A Search.txt as it comes: the loader must accept or reject it without a fault, and what it accepts
// must answer every lookup exactly.
#include "FuzzSupport.h"
#include "SearchFileCheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = quind::fuzz::AsText(data, size);
    quind::fuzz::WriteScratchFile("Search.txt", input);
    quind::fuzz::LoadAndCheckScratchIndex(input);
    return 0;
}
