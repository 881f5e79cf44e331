/*
 * Gives fuzz targets an aborting property check, a splitter for inputs of several texts and one
 * scratch directory per process. The directory is made on first use, and each write truncates its
 * file, so nothing of an earlier input stays in it.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quind::fuzz {
namespace {

struct Scratch {
    Scratch() {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "quind-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch directory");
        path = pattern + "/";
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

void Require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

std::vector<std::string_view> Fields(std::string_view input, std::size_t count) {
    std::vector<std::string_view> fields;
    // With COUNT 2, "a NUL b NUL c" gives "a" and "b NUL c": the last field keeps its NULs.
    while (fields.size() + 1 < count) {
        const auto nul = input.find('\0');
        if (nul == std::string_view::npos)
            break;
        fields.push_back(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    fields.push_back(input);
    fields.resize(count);
    return fields;
}

const std::string& ScratchDir() {
    static Scratch scratch;
    return scratch.path;
}

void WriteScratchFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(ScratchDir() + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when flushed, so the state is tested after closing.
    out.close();
    Require(out.good(), "cannot write a scratch file");
}

} // namespace quind::fuzz
