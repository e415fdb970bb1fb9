#include "foundation/settings/ScrambledPassword.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct TScrambleCase {
    std::string Password; // UTF-8
    std::string Scrambled;
};

// Each byte xor the next, the last xor the length (code page 1251 bytes).
const TScrambleCase kCases[] = {
    {"", ""},
    {"a", "\x60"},                          // 0x61 ^ 1
    {"ab", "\x03\x60"},                     // 0x61 ^ 0x62, 0x62 ^ 2
    {"Я", "\xDE"},                          // 0xDF ^ 1
    {"пароль", "\x0F\x10\x1E\x05\x17\xFA"}, // EF E0 F0 EE EB FC, last ^ 6
};

TEST(ScrambledPassword, ScramblesAndUnscramblesByTheRule) {
    for (const auto& [password, scrambled] : kCases) {
        EXPECT_EQ(ScramblePassword(password), scrambled) << password;
        EXPECT_EQ(UnscramblePassword(scrambled), password) << password;
    }
}

TEST(ScrambledPassword, LengthCountsModulo256) {
    const std::string password(256, 'x');
    const std::string scrambled = ScramblePassword(password);
    ASSERT_EQ(scrambled.size(), 256u);
    EXPECT_EQ(scrambled.back(), 'x'); // 256 mod 256 is 0
    EXPECT_EQ(scrambled.front(), '\0');
    EXPECT_EQ(UnscramblePassword(scrambled), password);
}

} // namespace
} // namespace orv
