#include "BuildSearchFile.h"

#include "DocSet.h"
#include "DocSetReader.h"

namespace quind::build {

bool BuildSearchFile(const std::string& directory, DocFiles& files, SearchFileWriter& writer,
                     BuildSummary& summary, std::string& error) {
    // Taken before reading: a page set rewritten meanwhile then looks out of date, not current.
    // Without an Index.html there is nothing to compare with later; 0 marks that.
    const std::time_t stamp = IndexPageStamp(directory).value_or(0);
    DocSetContents contents;
    if (!ReadDocSet(files, contents, error))
        return false;
    summary.pages = contents.pagesRead;
    if (contents.items.empty()) {
        error = "no documented names found";
        return false;
    }
    SearchFileLayout layout;
    if (!layout.Plan(std::move(contents.items), stamp, error))
        return false;
    summary.names = layout.itemCount();
    summary.keys = layout.entryCount();
    summary.rejected = contents.rejected + layout.rejected();
    return writer.Write(directory, layout, error);
}

} // namespace quind::build
