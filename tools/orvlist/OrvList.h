#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// orvlist: program list files and distribution archives from the command line.
namespace orv {

// The arguments after the command's name; the exit status: 0, 1 after a
// message on `err` when the command failed or found a fault, 2 for wrong
// arguments.
using TOrvListCommand = int (*)(const std::vector<std::string>& args, std::ostream& out,
                                std::ostream& err);

// "show LIST": the items of a list with their values and what their flags mean.
int OrvListShow(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// "verify DIR": an installed folder against its program list; 1 when a file differs.
int OrvListVerify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// "make DIR [LIST]": the program list of the files of DIR with their lengths and CRCs.
int OrvListMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// "archive DIR OUT.zip": a distribution archive of the files of DIR, bare
// names, with the checksum comment.
int OrvListArchive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// "check ARCHIVE": the checksum comment and every member's data.
int OrvListCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The command line of the tool (without the program name).
int RunOrvList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orv
