/*
 * Checks the wire format of the renew channel. A command is two strings, each a 32-bit
 * little-endian byte count followed by the bytes in code page 1251, and a request is a constant
 * followed by the path and the command line. Decoding reads from the buffer's start and ignores
 * what follows, and any count that runs past the end raises EReadError. The shared-memory tests
 * check that the service counts as present only while its buffer exists and that writes stop at
 * the buffer's end.
 */
#include "installer/app/channel/RenewCommand.h"

#include "foundation/core/Errors.h"
#include "installer/app/channel/OrvRenewClient.h"
#include "installer/app/channel/OrvRenewCommandStream.h"
#include "installer/app/channel/RenewObjectNames.h"
#include "installer/app/channel/SharedMemoryStream.h"
#include "platform/text/LittleEndian.h"
#include "tests/support/ScratchEnvironment.h"

#include <gtest/gtest.h>
#include <string>

namespace orv {
namespace {

// A string of the wire: a 32-bit little-endian count, then the bytes.
std::string Field(std::string_view bytes, std::uint32_t count) {
    std::string out;
    AppendLittleEndian(out, count, 4);
    return out.append(bytes);
}

// Takes the count from the bytes themselves; the two-argument form lets a test write a wrong
// count.
std::string Field(std::string_view bytes) {
    return Field(bytes, static_cast<std::uint32_t>(bytes.size()));
}

TEST(RenewCommand, ReadsTheTwoStringsFromTheStartOfTheBuffer) {
    // "Ошибка" in code page 1251, followed by what an earlier message left.
    const std::string buffer =
        Field("Error") + Field("\xCE\xF8\xE8\xE1\xEA\xE0") + std::string(100, '\x7F');
    const TRenewCommand command = DecodeRenewCommand(buffer);
    EXPECT_EQ(command.Command, "Error");
    EXPECT_EQ(command.Parameter, "Ошибка");
    // Encoding gives only the two fields, 4 + 5 + 4 + 6 = 19 bytes, without the leftover tail.
    EXPECT_EQ(EncodeRenewCommand(command), buffer.substr(0, 4 + 5 + 4 + 6));
}

TEST(RenewCommand, LengthsBeyondTheBufferAreReadErrors) {
    const std::string cases[] = {
        "",                                       // not even a length
        "\x05\x00\x00",                           // a cut length
        Field("Resul", 6),                        // the name runs past the end
        Field("Result") + Field("Success", 8),    // the parameter runs past the end
        Field("Result") + Field("", 0xFFFFFFFFu), // a length larger than any buffer
        Field("", 65533) + std::string(65532, 'x'),
    };
    // The last case has a count of 65533 followed by 65532 bytes, one byte short.
    for (const std::string& buffer : cases)
        EXPECT_THROW(DecodeRenewCommand(buffer), EReadError) << buffer.size();
}

TEST(RenewCommand, TheRequestBlockCarriesTheConstantAndTwoStrings) {
    std::string block;
    AppendLittleEndian(block, kRenewRequestConstant, 4);
    block += Field("C:\\ORV\\orvsetup.exe") + Field("/AUTO /RNW /\xCF");
    const TRenewRequest request = DecodeRenewRequest(block);
    EXPECT_EQ(request,
              (TRenewRequest{kRenewRequestConstant, "C:\\ORV\\orvsetup.exe", "/AUTO /RNW /П"}));
    EXPECT_EQ(EncodeRenewRequest(request), block);
    // Dropping one byte cuts the command line short.
    EXPECT_THROW(DecodeRenewRequest(block.substr(0, block.size() - 1)), EReadError);
}

class RenewBuffer : public ::testing::Test {
protected:
    test::TScratchEnvironment Scratch;
};

TEST_F(RenewBuffer, TheServiceIsPresentOnlyWhileItsBufferExists) {
    EXPECT_FALSE(OrvRenewServicePresent());
    {
        // true creates the buffer on the service's side; false, as in the next test, only opens
        // it.
        const TOrvRenewCommandStream server(true);
        EXPECT_TRUE(server.Created());
        EXPECT_EQ(server.Size(), kRenewBufferSize);
        EXPECT_TRUE(OrvRenewServicePresent());
    }
    EXPECT_FALSE(OrvRenewServicePresent());
}

TEST_F(RenewBuffer, AMissingBufferIsReportedWithItsName) {
    try {
        const TOrvRenewCommandStream client(false);
        ADD_FAILURE() << "opened";
    } catch (const ESystemError& error) {
        // The message carries the object's name and the system error number in brackets.
        EXPECT_STREQ(error.what(), "Error creating shared memory OrvRenewCommandBuffer (2)");
    }
}

TEST_F(RenewBuffer, WritingStopsAtTheEndAndTooLongMessagesAreRefused) {
    TSharedMemoryStream stream(TSharedMem::Create("Global\\TestStream", 8));
    stream.Seek(5);
    // Writing at position 5 of 8 stores only three bytes and reports that count; the stream does
    // not grow.
    EXPECT_EQ(stream.Write("abcdef"), 3u);
    EXPECT_EQ(stream.Position(), 8u);
    EXPECT_EQ(stream.Size(), 8u);
    EXPECT_EQ(stream.Bytes().substr(5), "abc");

    TOrvRenewCommandStream buffer(true);
    buffer.WriteCommand({"Result", "Success"});
    // A parameter the size of the whole buffer cannot fit along with its counts, so it is refused,
    // and the command written before it stays readable.
    EXPECT_THROW(buffer.WriteCommand({"Error", std::string(kRenewBufferSize, 'x')}), EOrvError);
    EXPECT_EQ(buffer.ReadCommand(), (TRenewCommand{"Result", "Success"}));
}

} // namespace
} // namespace orv
