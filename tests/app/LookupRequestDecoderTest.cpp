/*
 * Feeds byte strings to the request decoder and checks its state, how much it takes and what text
 * it yields. A request is two 32-bit numbers, dwData and cbData, followed by cbData bytes of data.
 * The tests cover whole requests, one arriving byte by byte, and the limit on cbData.
 */
#include "LookupRequestDecoder.h"

#include <gtest/gtest.h>

namespace quind {
namespace {

using State = LookupRequestDecoder::State;
using namespace std::string_literals;

std::string Header(std::uint32_t dwData, std::uint32_t cbData) {
    std::string bytes;
    for (const auto value : {dwData, cbData}) {
        // Lowest byte first whatever the machine's own order: 42 becomes 2A 00 00 00. The two
        // numbers together take 8 bytes.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    return bytes;
}

struct RequestCase {
    const char* name;
    std::string bytes;
    std::uint32_t dwData;
    std::string text;
};

class WholeRequestTest : public testing::TestWithParam<RequestCase> {};

TEST_P(WholeRequestTest, YieldsTheTextUpToItsFirstNul) {
    LookupRequestDecoder decoder;
    // Every byte is taken, including the NUL and the data after it, although the text stops at the
    // first NUL.
    EXPECT_EQ(decoder.Feed(GetParam().bytes), GetParam().bytes.size());
    ASSERT_EQ(decoder.GetState(), State::Complete);
    EXPECT_EQ(decoder.DwData(), GetParam().dwData);
    EXPECT_EQ(decoder.Text(), GetParam().text);
}

// The s suffix keeps the NULs in the strings: "Vector\0"s has 7 bytes, which matches its cbData,
// while a plain literal would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Requests, WholeRequestTest,
    testing::Values(RequestCase{"FromTheLauncher", Header(1, 7) + "Vector\0"s, 1, "Vector"},
                    RequestCase{"OtherDwData", Header(42, 4) + "abc\0"s, 42, "abc"},
                    RequestCase{"DataBeyondTheNul", Header(1, 8) + "Vec\0tor\0"s, 1, "Vec"},
                    RequestCase{"NoNul", Header(1, 3) + "abc", 1, "abc"},
                    RequestCase{"NoData", Header(1, 0), 1, ""},
                    RequestCase{"OnlyTheNul", Header(1, 1) + "\0"s, 1, ""},
                    RequestCase{"BytesPassedOn", Header(1, 3) + "\xC3\xA4\0"s, 1, "\xC3\xA4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LookupRequestDecoderTest, WaitsForEveryByteAndWantsNoMoreThanTheRequest) {
    const std::string request = Header(1, 7) + "Vector\0"s;
    LookupRequestDecoder decoder;
    // The request has 8 + 7 = 15 bytes; the loop feeds 14 of them and leaves the last for the
    // check below.
    for (std::size_t i = 0; i + 1 < request.size(); ++i) {
        EXPECT_GT(decoder.BytesWanted(), 0u);
        // After i bytes, 15 - i are left. A decoder that wanted more would make its caller wait
        // for bytes that never come.
        EXPECT_LE(decoder.BytesWanted(), request.size() - i);
        EXPECT_EQ(decoder.Feed(request.substr(i, 1)), 1u);
        EXPECT_EQ(decoder.GetState(), State::NeedMore);
    }
    EXPECT_EQ(decoder.Feed(request.substr(request.size() - 1) + "trailing"), 1u)
        << "takes nothing beyond cbData";
    EXPECT_EQ(decoder.GetState(), State::Complete);
    EXPECT_EQ(decoder.BytesWanted(), 0u);
    EXPECT_EQ(decoder.Text(), "Vector");
}

TEST(LookupRequestDecoderTest, RefusesMoreThanOneMebibyteOfData) {
    LookupRequestDecoder atBound;
    // Exactly 1048576 bytes are still accepted, and after the header all of them are wanted.
    atBound.Feed(Header(1, 1024 * 1024));
    EXPECT_EQ(atBound.GetState(), State::NeedMore);
    EXPECT_EQ(atBound.BytesWanted(), 1024u * 1024u);

    LookupRequestDecoder aboveBound;
    // One byte more is refused from the header alone: its 8 bytes are taken and the "x" is left.
    EXPECT_EQ(aboveBound.Feed(Header(1, 1024 * 1024 + 1) + "x"), 8u);
    EXPECT_EQ(aboveBound.GetState(), State::Invalid);
    EXPECT_EQ(aboveBound.BytesWanted(), 0u);
}

} // namespace
} // namespace quind
