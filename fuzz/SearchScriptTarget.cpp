// One search-index script of the newer sets: "KIND SCRIPT", KIND one byte choosing module, package,
// type or member items. The script's own packages stand for the set's package index.
#include "BuiltIndexCheck.h"
#include "FuzzSupport.h"
#include "SearchIndexScript.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    using namespace quind::build;
    const auto kind = static_cast<ScriptKind>(data[0] % 4);
    const ParsedScript parsed = ParseSearchIndexScript(quind::fuzz::AsText(data + 1, size - 1));
    ScriptContext context;
    LearnModules(parsed.entries, context);
    context.moduleHasFolder = [](std::string_view module) { return module.size() % 2 == 0; };
    ItemSink sink;
    AddScriptItems(kind, parsed.entries, context, {}, sink);
    quind::fuzz::RequireBuiltIndexLoads(std::move(sink.items));
    return 0;
}
