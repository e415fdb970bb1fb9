#include "OrvEngine.h"
#include "OrvList.h"
#include "OrvRenew.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <sstream>

namespace orv {
namespace {

// A machine whose drives no longer hold the host's folders (no Z:): a host
// path a user gives cannot become a Windows path. Every tool says so and
// ends with status 1.
TEST(UnreachablePath, EveryToolReportsAPathNoDriveHolds) {
    const test::TTestRoot root;
    EmulatedRoot();
    root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n");
    using TTool = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);
    const struct {
        std::string Name;
        TTool Run;
        std::vector<std::string> Args;
    } cases[] = {
        {"orvengine", RunOrvEngine, {"check", "/srv/unreachable"}},
        {"orvengine", RunOrvEngine, {"install", "C:\\distr", "/srv/unreachable"}},
        {"orvrenew", RunOrvRenew, {"C:\\old", "C:\\new", "/srv/unreachable.rnw"}},
        {"orvlist", RunOrvList, {"make", "/srv/unreachable"}},
        {"orvlist", RunOrvList, {"check", "/srv/unreachable.zip"}},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(c.Run(c.Args, out, err), 1) << c.Args.back();
        EXPECT_NE((out.str() + err.str()).find(c.Name + ": Путь \"/srv/unreachable"),
                  std::string::npos)
            << out.str() << err.str();
    }
}

} // namespace
} // namespace orv
