#include "TextArena.h"

#include <cstring>

namespace quind::build {

std::string_view TextArena::Store(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    if (size == 0)
        return {};
    if (size > left_) {
        // A text too large for a block gets one of its own; the current block stays in use.
        if (size > kBlockSize / 4) {
            blocks_.push_back(std::make_unique<char[]>(size));
            char* at = blocks_.back().get();
            for (const std::string_view part : parts) {
                if (!part.empty())
                    std::memcpy(at, part.data(), part.size());
                at += part.size();
            }
            return {blocks_.back().get(), size};
        }
        blocks_.push_back(std::make_unique<char[]>(kBlockSize));
        free_ = blocks_.back().get();
        left_ = kBlockSize;
    }
    char* const start = free_;
    for (const std::string_view part : parts) {
        if (!part.empty()) // an empty view may have no data at all
            std::memcpy(free_, part.data(), part.size());
        free_ += part.size();
    }
    left_ -= size;
    return {start, size};
}

void TextArena::Adopt(TextArena&& other) {
    for (auto& block : other.blocks_)
        blocks_.push_back(std::move(block));
    other.blocks_.clear();
    other.free_ = nullptr;
    other.left_ = 0;
}

} // namespace quind::build
