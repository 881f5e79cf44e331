#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quind {

// Reassembles one lookup request from the bytes of a connection as they arrive: dwData and cbData as
// little-endian 32-bit numbers, then cbData bytes. It never takes a byte beyond the request.
class LookupRequestDecoder final {
public:
    enum class State { NeedMore, Complete, Invalid };

    // Takes what belongs to the request from the front of BYTES; returns how many it took.
    std::size_t Feed(std::string_view bytes);

    State GetState() const { return state_; }
    // How many bytes may be read now without reading past the request (the rest of the header, then
    // the rest of the data); 0 once it is complete or invalid.
    std::size_t BytesWanted() const;

    std::uint32_t DwData() const { return dwData_; }
    // The data up to its first NUL, or all of it when it holds none.
    std::string Text() const;

private:
    void DecodeHeader();

    State state_ = State::NeedMore;
    std::string header_;
    std::string data_;
    std::uint32_t dwData_ = 0;
    std::uint32_t cbData_ = 0;
    bool haveHeader_ = false;
};

} // namespace quind
