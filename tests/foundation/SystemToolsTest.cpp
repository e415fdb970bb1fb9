/*
 * Checks that ExtractRawResource inflates raw deflate data found after a four-byte prefix into a
 * file, and leaves no file when the data is short or damaged. Also checks that NewGuidText yields
 * distinct 32-digit lowercase hex texts.
 */
#include "foundation/SystemTools.h"

#include "platform/PathMapping.h"
#include "tests/support/ScratchEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <zlib.h>

namespace orv {
namespace {

// Compresses at level 9 with negative window bits, which gives a raw deflate stream with no zlib
// header or checksum. deflateBound sizes the buffer so a single Z_FINISH call completes the
// stream, and the string is then cut to total_out.
std::string RawDeflate(const std::string& data) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST(SystemTools, RawResourcesAreInflatedIntoFiles) {
    test::TScratchEnvironment scratch;
    const std::string icon(5000, '\x42');
    const std::string target = "C:\\folder.ico";
    // ExtractRawResource skips the four leading bytes; the 5000 repeated bytes must come back
    // unchanged.
    ASSERT_TRUE(ExtractRawResource(std::string("\x10\x20\x30\x40", 4) + RawDeflate(icon), target));
    std::ifstream in(HostPath(target), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), icon);

    // Damaged or cut data leaves no file.
    const std::string damaged = "C:\\damaged.ico";
    const std::string packed = RawDeflate(icon);
    // Three bytes are fewer than the four-byte prefix.
    EXPECT_FALSE(ExtractRawResource("\1\2\3", damaged));
    EXPECT_FALSE(
        ExtractRawResource(std::string(4, '\0') + packed.substr(0, packed.size() / 2), damaged));
    EXPECT_FALSE(ExtractRawResource(std::string(4, '\0') + "\xFF\xFF\xFF garbage", damaged));
    EXPECT_FALSE(std::filesystem::exists(HostPath(damaged)));
}

TEST(SystemTools, GuidsAreNewAndWellFormed) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string guid = NewGuidText();
        ASSERT_EQ(guid.size(), 32u);
        EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos);
        // Position 12 of the undashed text is the UUID version digit, which is 4 for a random
        // UUID.
        EXPECT_EQ(guid[12], '4');
        seen.insert(guid);
    }
    // All 100 texts are distinct.
    EXPECT_EQ(seen.size(), 100u);
    // Even a core system DLL path is not reported as protected.
    EXPECT_FALSE(IsProtectedSystemFile("C:\\Windows\\System32\\kernel32.dll"));
}

} // namespace
} // namespace orv
