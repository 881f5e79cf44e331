#pragma once

#include "SearchFileLayout.h"

#include <cstddef>
#include <string>

namespace quind::build {

// Writes DIR/Search.txt by way of a temporary file in DIR that is flushed to disk and renamed over
// the old index, so that a failed or interrupted build leaves the old index as it was.
class SearchFileWriter {
public:
    virtual ~SearchFileWriter() = default;
    bool Write(const std::string& directory, const SearchFileLayout& layout, std::string& error);

protected:
    // The one place bytes leave; a test replaces it to fail part way.
    virtual bool WriteBytes(int fd, const char* data, std::size_t size);
};

// Removes the temporary file of a build that SIGINT, SIGTERM or SIGHUP ends.
void RemoveTemporaryFileOnSignals();

} // namespace quind::build
