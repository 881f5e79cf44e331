#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quind::test {

struct FindQuindResult {
    int status;
    std::string out;
    std::string err;
};

// Runs the built FindQuind with ARGUMENTS and XDG_CONFIG_HOME set to CONFIGHOME; WORKDIR holds the
// captured output. Standard output goes to STDOUTPATH when one is given (it is then not captured).
FindQuindResult RunFindQuind(const std::vector<std::string>& arguments,
                             const std::filesystem::path& configHome, const std::filesystem::path& workDir,
                             const std::filesystem::path& stdoutPath = {});

} // namespace quind::test
