// The bytes of one connection to the viewer's socket: "STEP STREAM". The stream is fed to the decoder
// in pieces of the sizes STEP picks, as reads from a socket arrive, and again whole: both must give
// the same request, take no byte beyond it, and give the text the stream carries.
#include "FuzzSupport.h"
#include "LookupRequestDecoder.h"
#include "ViewerEndpoint.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using quind::LookupRequestDecoder;
using quind::fuzz::Require;

struct Outcome {
    LookupRequestDecoder::State state;
    std::size_t taken;
    std::string text;
    std::uint32_t dwData;
};

Outcome Decode(std::string_view stream, unsigned step) {
    LookupRequestDecoder decoder;
    std::size_t taken = 0;
    std::size_t at = 0;
    unsigned turn = 0;
    while (at < stream.size() && decoder.GetState() == LookupRequestDecoder::State::NeedMore) {
        // Piece sizes vary as reads do: 1, then up to 16 bytes, by the step's bits.
        const std::size_t piece = 1 + ((step >> (turn++ % 8)) & 0xF);
        Require(decoder.BytesWanted() > 0, "a decoder that needs more wants nothing");
        const std::size_t offered = std::min({piece, stream.size() - at});
        const std::size_t took = decoder.Feed(stream.substr(at, offered));
        Require(took <= offered, "the decoder took more than it was given");
        Require(took > 0, "the decoder took nothing while it needs more");
        taken += took;
        at += took;
    }
    if (decoder.GetState() != LookupRequestDecoder::State::NeedMore)
        Require(decoder.BytesWanted() == 0, "a finished decoder wants more");
    return {decoder.GetState(), taken, decoder.Text(), decoder.DwData()};
}

std::uint32_t LittleEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto stream = quind::fuzz::AsText(data + 1, size - 1);
    const Outcome pieces = Decode(stream, data[0] | 0x100u * data[0]);
    const Outcome whole = Decode(stream, 0xFFFFFFFFu);
    Require(pieces.state == whole.state && pieces.taken == whole.taken && pieces.text == whole.text,
            "how the bytes arrive changed the request");

    const std::size_t header = quind::kRequestHeaderSize;
    if (stream.size() < header) {
        Require(whole.state == LookupRequestDecoder::State::NeedMore, "a request without its header ended");
        return 0;
    }
    const std::uint32_t cbData = LittleEndian32(stream.substr(4));
    Require(whole.dwData == LittleEndian32(stream), "dwData was misread");
    if (cbData > quind::kMaxRequestData) {
        Require(whole.state == LookupRequestDecoder::State::Invalid && whole.taken == header,
                "an oversized request was not refused at its header");
        return 0;
    }
    const std::size_t end = header + cbData;
    if (stream.size() < end) {
        Require(whole.state == LookupRequestDecoder::State::NeedMore && whole.taken == stream.size(),
                "a request cut short did not wait for the rest");
        return 0;
    }
    const auto body = stream.substr(header, cbData);
    Require(whole.state == LookupRequestDecoder::State::Complete && whole.taken == end,
            "a whole request was not complete exactly at its end");
    Require(whole.text == body.substr(0, body.find('\0')), "the text is not the data up to its first NUL");
    return 0;
}
