// The page of one type, for its members: "PACKAGE NUL NESTED NUL URL NUL HTML", the type made as a
// class list makes it.
#include "BuiltIndexCheck.h"
#include "ClassPages.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quind::build;
    const auto fields = quind::fuzz::Fields(quind::fuzz::AsText(data, size), 4);
    ItemSink types;
    types.AddType(ItemKind::Type, fields[0], fields[1], {},
                  std::string(fields[1]) + " - Class in " + std::string(fields[0]), fields[2]);
    if (types.items.empty())
        return 0;
    ItemSink sink;
    ParseClassPage(fields[3], types.items.front(), sink);
    sink.items.push_back(types.items.front());
    quind::fuzz::RequireBuiltIndexLoads(std::move(sink.items));
    return 0;
}
