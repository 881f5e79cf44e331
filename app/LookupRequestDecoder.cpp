/*
 * Collects a request in two buffers, header first and then data, until it is complete or invalid.
 * Each piece Feed takes is capped by BytesWanted, so a buffer stops exactly at its size and
 * DecodeHeader runs once.
 */
#include "LookupRequestDecoder.h"

#include "ViewerEndpoint.h"

#include <algorithm>

namespace quind {
namespace {

std::uint32_t LittleEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // From the highest byte down: 2C 01 00 00 gives 300. The cast keeps bytes from 0x80 up
        // from being sign-extended.
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    }
    return value;
}

} // namespace

std::size_t LookupRequestDecoder::BytesWanted() const {
    if (state_ != State::NeedMore) {
        return 0;
    }
    return haveHeader_ ? cbData_ - data_.size() : kRequestHeaderSize - header_.size();
}

std::size_t LookupRequestDecoder::Feed(std::string_view bytes) {
    std::size_t taken = 0;
    while (state_ == State::NeedMore && taken < bytes.size()) {
        const auto piece = bytes.substr(taken, BytesWanted());
        (haveHeader_ ? data_ : header_) += piece;
        taken += piece.size();
        if (!haveHeader_ && header_.size() == kRequestHeaderSize) {
            DecodeHeader();
        } else if (haveHeader_ && data_.size() == cbData_) {
            state_ = State::Complete;
        }
    }
    return taken;
}

void LookupRequestDecoder::DecodeHeader() {
    haveHeader_ = true;
    dwData_ = LittleEndian32(header_);
    cbData_ = LittleEndian32(std::string_view(header_).substr(4));
    if (cbData_ > kMaxRequestData) {
        state_ = State::Invalid;
        return;
    }
    // Feed tests the data's size only after a later piece, so a request without data has to be
    // completed here.
    if (cbData_ == 0) {
        state_ = State::Complete;
    }
}

std::string LookupRequestDecoder::Text() const {
    return data_.substr(0, std::min(data_.find('\0'), data_.size()));
}

} // namespace quind
