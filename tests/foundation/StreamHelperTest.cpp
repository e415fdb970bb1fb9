/*
 * Checks that TStreamReader decodes little-endian integers, doubles and length-prefixed strings,
 * that TStreamWriter output reads back through TStreamReader, and that short or damaged input
 * raises EReadError.
 */
#include "foundation/core/StreamHelper.h"

#include "foundation/core/Errors.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(StreamHelper, ReadsLittleEndianLayout) {
    // The explicit length of 26 (11 + 4 + 3 + 8) keeps the embedded zero bytes, which would
    // otherwise end a plain string literal early.
    const std::string bytes("\x01\x02\x03\x04\x05\x06\x07\xFE\xFF\xFF\xFF"
                            "\x03\x00\x00\x00"
                            "abc"
                            "\x00\x00\x00\x00\x00\x00\xF0\x3F",
                            26);
    TStreamReader reader(bytes);
    EXPECT_EQ(reader.ReadByte(), 1);
    EXPECT_EQ(reader.ReadWord(), 0x0302);
    EXPECT_EQ(reader.ReadUInt32(), 0x07060504u);
    EXPECT_EQ(reader.ReadInt32(), -2);
    // 1 + 2 + 4 + 4 bytes have been consumed so far.
    EXPECT_EQ(reader.Position(), 11u);
    // A string is stored as a four-byte length, here 3, followed by that many bytes.
    EXPECT_EQ(reader.ReadString(), "abc");
    EXPECT_EQ(reader.ReadDouble(), 1.0);
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(StreamHelper, WriterProducesWhatReaderReads) {
    TStreamWriter writer;
    writer.WriteInt32(-2);
    writer.WriteString("ОРВ");
    writer.WriteDouble(75.5);
    writer.WriteWord(0xBEEF);
    TStreamReader reader(writer.Data());
    EXPECT_EQ(reader.ReadInt32(), -2);
    EXPECT_EQ(reader.ReadString(), "ОРВ");
    EXPECT_EQ(reader.ReadDouble(), 75.5);
    EXPECT_EQ(reader.ReadWord(), 0xBEEF);
}

TEST(StreamHelper, ShortOrDamagedStreamsRaiseTheReadError) {
    const std::string truncatedInt("\x01\x02\x03", 3);
    // Declares five bytes of text but carries only two.
    const std::string lengthTooLong("\x05\x00\x00\x00"
                                    "ab",
                                    6);
    // A length of 0xFFFFFFFF, far past the two bytes that follow.
    const std::string hugeLength("\xFF\xFF\xFF\xFF"
                                 "ab",
                                 6);
    EXPECT_THROW(TStreamReader(truncatedInt).ReadUInt32(), EReadError);
    EXPECT_THROW(TStreamReader(lengthTooLong).ReadString(), EReadError);
    EXPECT_THROW(TStreamReader(hugeLength).ReadString(), EReadError);
    EXPECT_THROW(TStreamReader("").ReadByte(), EReadError);
    TStreamReader reader("ab");
    // Seeking past the end of the two-byte stream throws at the seek itself, before any read.
    EXPECT_THROW(reader.Seek(3), EReadError);
    try {
        TStreamReader("").ReadDouble();
        FAIL();
    } catch (const EReadError& error) {
        EXPECT_STREQ(error.what(), "Stream read error");
    }
}

} // namespace
} // namespace orv
