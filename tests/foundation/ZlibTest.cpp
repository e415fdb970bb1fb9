/*
 * Exercises the zlib and raw deflate wrappers: round trips, an expected output size that may be
 * shorter than the data but not longer, and the errors raised for damaged input. ZlibInflate and
 * RawInflate take the number of bytes to return, while RawInflatePrefix also reports how much
 * input the stream used, so that data following it can be read.
 */
#include "foundation/core/Zlib.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Zlib, RoundTripsLargeData) {
    std::string data;
    // Gives 200000 bytes of mixed values.
    for (int i = 0; i < 200000; ++i)
        data += static_cast<char>((i * 7919) % 251);
    const std::string packed = ZlibDeflate(data);
    EXPECT_EQ(ZlibInflate(packed, data.size()), data);
    EXPECT_EQ(ZlibInflate(packed, 10), data.substr(0, 10));
    EXPECT_EQ(ZlibInflate(ZlibDeflate(""), 0), "");
}

TEST(Zlib, DamagedStreamsRaiseDecompressionError) {
    const std::string packed = ZlibDeflate(std::string(1000, 'a'));
    EXPECT_THROW(ZlibInflate("not zlib at all", 5), EDecompressionError);
    EXPECT_THROW(ZlibInflate(packed.substr(0, packed.size() / 2), 1000), EDecompressionError);
    std::string badCheck = packed;
    // Flipping a bit of the last byte spoils the trailing Adler-32 check value while the deflate
    // data stays readable.
    badCheck.back() ^= 0x10;
    EXPECT_THROW(ZlibInflate(badCheck, 1000), EDecompressionError);
    // Asking for one byte more than the stream holds is a read error, not a decompression error.
    EXPECT_THROW(ZlibInflate(packed, 1001), EReadError);
}

TEST(Zlib, RawDeflateStreamsInflateToTheirEnd) {
    // A final stored block (header bit 1, type 00), LEN 5, NLEN ~5, the bytes.
    const std::string stored("\x01\x05\x00\xFA\xFFhello", 10);
    EXPECT_EQ(RawInflate(stored), "hello");
    EXPECT_EQ(RawInflate(std::string("\x03\x00", 2)), ""); // an empty fixed block
    EXPECT_THROW(RawInflate(stored.substr(0, 8)), EDecompressionError);
    // NLEN here is zero rather than the complement of LEN, so the stored block is rejected.
    EXPECT_THROW(RawInflate(std::string("\x01\x05\x00\x00\x00hello", 10)), EDecompressionError);
}

TEST(Zlib, RawDeflatePrefixTellsWhereTheStreamEnds) {
    const std::string stored("\x01\x05\x00\xFA\xFFhello", 10);
    const TInflatedPrefix prefix = RawInflatePrefix(stored + "tail", 5);
    EXPECT_EQ(prefix.Data, "hello");
    EXPECT_EQ(prefix.Consumed, 10u);
    // An expected size below the block's five bytes is an error for the prefix reader, unlike
    // RawInflate with a short size.
    EXPECT_THROW(RawInflatePrefix(stored, 4), EDecompressionError);
    EXPECT_THROW(RawInflatePrefix(stored.substr(0, 7), 100), EDecompressionError);

    std::string data;
    for (int i = 0; i < 100000; ++i)
        data += static_cast<char>((i * 31) % 7);
    const std::string packed = RawDeflate(data, 9);
    // The trailing "more" is left unread: Consumed equals the compressed size exactly.
    EXPECT_EQ(RawInflatePrefix(packed + "more", data.size()).Consumed, packed.size());
    EXPECT_EQ(RawInflate(packed, 10), data.substr(0, 10));
    EXPECT_THROW(RawInflate(packed, data.size() + 1), EReadError);
    EXPECT_EQ(ZlibInflate(ZlibDeflate(data, 9), data.size()), data);
}

} // namespace
} // namespace orv
