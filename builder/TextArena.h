#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace quind::build {

// Holds the texts of many small items in a few large blocks that never move, so that items can
// keep plain views of them: no allocation per text, and no scattered heap to hold on to.
class TextArena final {
public:
    TextArena() = default;
    TextArena(TextArena&&) noexcept = default;
    TextArena& operator=(TextArena&&) noexcept = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // Stores the parts one after the other and returns a view of the whole.
    std::string_view Store(std::initializer_list<std::string_view> parts);
    // Takes over the blocks of OTHER; views into them stay valid.
    void Adopt(TextArena&& other);

private:
    static constexpr std::size_t kBlockSize = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
};

} // namespace quind::build
