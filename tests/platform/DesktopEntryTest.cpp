/*
 * Tests the desktop-entry text built from a TDesktopEntry. The keys come in a fixed order, and a
 * newline in the comment is written as \n. An Exec argument is quoted when it is empty or holds a
 * blank, quote, dollar or backslash, a percent sign is doubled, and backslashes are escaped twice:
 * once for the quoting and once for the file's own string escaping.
 */
#include "platform/shell/DesktopEntry.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(DesktopEntry, ArgumentsAreQuotedByTheFormatsRules) {
    TDesktopEntry entry;
    entry.Name = "ОРВ Авто";
    entry.Comment = "Расчет\nплатежей";
    // The first element is the program path, which has a blank in it; it also goes unquoted into
    // TryExec.
    entry.Command = {"/opt/orv/orv auto", "a b", "100%", "C:\\dir", "say \"$HOME\"", "plain", ""};
    entry.WorkingDir = "/opt/orv";
    entry.Icon = "/opt/orv/orvauto.ico";
    EXPECT_EQ(DesktopEntryText(entry), "[Desktop Entry]\n"
                                       "Type=Application\n"
                                       "Version=1.0\n"
                                       "Name=ОРВ Авто\n"
                                       "Comment=Расчет\\nплатежей\n"
                                       "TryExec=/opt/orv/orv auto\n"
                                       "Exec=\"/opt/orv/orv auto\" \"a b\" 100%% \"C:\\\\\\\\dir\" "
                                       "\"say \\\\\"\\\\$HOME\\\\\"\" plain \"\"\n"
                                       "Path=/opt/orv\n"
                                       "Icon=/opt/orv/orvauto.ico\n"
                                       "Terminal=false\n");
}

} // namespace
} // namespace orv
