#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quind::build {

// The files of one documentation set, by paths relative to its root. The builder reads through
// this so that a test can make any read fail.
class DocFiles {
public:
    virtual ~DocFiles() = default;
    // The whole file into OUT; false with a message naming the file when it cannot be read.
    virtual bool Read(const std::string& path, std::string& out, std::string& error) = 0;
    // At most LENGTH bytes from OFFSET on into OUT (fewer at the end of the file). By default
    // cut from the whole file.
    virtual bool ReadRange(const std::string& path, std::uint64_t offset, std::size_t length,
                           std::string& out, std::string& error);
    virtual bool IsFile(const std::string& path) = 0;
    virtual std::uint64_t Size(const std::string& path) = 0; // 0 when it is not a file
    virtual bool IsFolder(const std::string& path) = 0;
    // The names in a folder, sorted, into NAMES (none when there is no such folder); false with a
    // message when the folder is there but cannot be read.
    virtual bool List(const std::string& folder, std::vector<std::string>& names, std::string& error) = 0;
};

class DiskDocFiles final : public DocFiles {
public:
    explicit DiskDocFiles(std::string root); // ends with '/'
    bool Read(const std::string& path, std::string& out, std::string& error) override;
    bool ReadRange(const std::string& path, std::uint64_t offset, std::size_t length, std::string& out,
                   std::string& error) override;
    bool IsFile(const std::string& path) override;
    std::uint64_t Size(const std::string& path) override;
    bool IsFolder(const std::string& path) override;
    bool List(const std::string& folder, std::vector<std::string>& names, std::string& error) override;

private:
    std::string root_;
};

} // namespace quind::build
