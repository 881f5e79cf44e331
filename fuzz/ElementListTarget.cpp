// A package-list or element-list.
#include "DocSetReader.h"
#include "FuzzSupport.h"

#include <cstdint>

// Holds the parser to a one-sided rule: what it lists must occur in the input, while names it
// leaves out go unnoticed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quind::fuzz::Require;
    const auto input = quind::fuzz::AsText(data, size);
    const auto list = quind::build::ParseElementList(input);
    for (const auto& [package, module] : list.packages) {
        Require(!package.empty(), "an empty package name was listed");
        // An empty name is found at position 0 of any text, so the check above has to rule it out
        // first.
        Require(input.find(package) != std::string_view::npos, "a package name not in the list was made up");
    }
    for (const auto& module : list.modules)
        Require(input.find("module:" + module) != std::string_view::npos,
                "a module name not in the list was made up");
    return 0;
}
