#include "foundation/core/Crc_32.h"

#include "platform/files/FileOperations.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Crc32, MatchesTheZipCheckValue) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32Text(0xCBF43926u), "CBF43926");
    EXPECT_EQ(Crc32Text(0x1Au), "0000001A");
}

TEST(Crc32, StartValueAndComplementAreTheCallers) {
    // The bare register from all ones is the complement of the usual value.
    EXPECT_EQ(Crc32("123456789", kCrc32Start, false), ~0xCBF43926u);
    // Chaining the bare register over two pieces equals one pass.
    const std::uint32_t first = Crc32("12345", kCrc32Start, false);
    EXPECT_EQ(Crc32("6789", first, true), 0xCBF43926u);
    // From zero the register of a zero byte stays zero.
    EXPECT_EQ(Crc32(std::string(4, '\0'), 0, false), 0u);
}

TEST(Crc32, OfAFile) {
    const test::TTestRoot root;
    std::string big(300000, 'x');
    big[123456] = 'y';
    WriteFileAtomically("C:\\big.bin", big);
    EXPECT_EQ(FileCrc32("C:\\BIG.BIN"), Crc32(big));
    EXPECT_EQ(FileCrc32("C:\\missing.bin"), 0u);
    EXPECT_EQ(FileCrc32("C:\\"), 0u);
}

} // namespace
} // namespace orv
