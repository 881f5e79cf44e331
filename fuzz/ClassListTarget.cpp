// A page that lists types: "PAGEPATH NUL PACKAGE NUL MODULES NUL HTML", MODULES separated by blanks.
#include "BuiltIndexCheck.h"
#include "ClassPages.h"
#include "FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fields = quind::fuzz::Fields(quind::fuzz::AsText(data, size), 4);
    std::set<std::string, std::less<>> modules;
    for (std::string_view rest = fields[2]; !rest.empty();) {
        const auto blank = rest.find(' ');
        modules.emplace(rest.substr(0, blank));
        rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
    }
    quind::build::ItemSink sink;
    quind::build::ParseClassList(fields[3], fields[0], fields[1], modules, sink);
    quind::fuzz::RequireBuiltIndexLoads(std::move(sink.items));
    return 0;
}
