/*
 * Checks that ComputerName is the host name's first label, cut to 15 characters and upper-cased,
 * that UserName is the effective user's account name, and that UserName(true) is not empty.
 */
#include "platform/system/MachineNames.h"

#include "platform/text/TextCase.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace orv {
namespace {

TEST(MachineNames, AreTheHostsInWindowsForm) {
    char host[256] = {};
    // Passing one byte less than the buffer keeps a terminating zero even if the name is
    // truncated.
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string label = std::string(host).substr(0, std::string(host).find('.'));
    EXPECT_EQ(ComputerName(), UpperCase(label.substr(0, 15)));
    const struct passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(UserName(), account->pw_name);
    EXPECT_FALSE(UserName(true).empty());
}

} // namespace
} // namespace orv
