#include "BuiltIndexCheck.h"

#include "FuzzSupport.h"
#include "SearchFileCheck.h"
#include "SearchFileLayout.h"
#include "SearchFileWriter.h"

#include <fstream>
#include <iterator>
#include <string>

namespace quind::fuzz {

void RequireBuiltIndexLoads(std::vector<build::DocItem> items) {
    if (items.empty())
        return; // BuildQuind refuses a set without names and writes nothing
    build::SearchFileLayout layout;
    std::string error;
    if (!layout.Plan(std::move(items), 1700000000, error))
        return; // a table above the format's 8 MiB, refused with a message: not reachable at fuzz sizes
    build::SearchFileWriter writer;
    Require(writer.Write(ScratchDir(), layout, error), "the builder could not write its index");
    std::ifstream in(ScratchDir() + "Search.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Require(bytes.size() == layout.fileSize(), "the written index is not the planned size");
    const auto loaded = LoadAndCheckScratchIndex(bytes);
    Require(loaded.has_value(), "the viewer rejects an index the builder wrote");
    Require(*loaded == layout.entryCount(), "the viewer holds other entries than the builder wrote");
}

} // namespace quind::fuzz
