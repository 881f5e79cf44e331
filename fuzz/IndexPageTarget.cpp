// One page of a set's alphabetical index: "PAGEPATH NUL HTML".
#include "BuiltIndexCheck.h"
#include "FuzzSupport.h"
#include "IndexPageParser.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fields = quind::fuzz::Fields(quind::fuzz::AsText(data, size), 2);
    quind::build::ItemSink sink;
    quind::build::ParseIndexPage(fields[1], fields[0], sink);
    quind::fuzz::RequireBuiltIndexLoads(std::move(sink.items));
    return 0;
}
