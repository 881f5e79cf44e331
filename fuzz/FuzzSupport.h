#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quind::fuzz {

// A broken property ends the run with the input's fault named; under libFuzzer the input is saved.
void Require(bool holds, const char* what);

// The input as text; targets read it as bytes, never as a C string.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at its first COUNT - 1 NUL bytes into COUNT fields; missing fields are empty. Targets
// that take several texts read them this way.
std::vector<std::string_view> Fields(std::string_view input, std::size_t count);

// A private directory for the files a target writes, made once per process and removed at its end;
// it ends with '/', as an API directory does.
const std::string& ScratchDir();

// Replaces ScratchDir()/NAME with exactly BYTES.
void WriteScratchFile(const std::string& name, std::string_view bytes);

} // namespace quind::fuzz
