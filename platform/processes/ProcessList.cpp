/*
 * Builds the process list from /proc. Each numeric entry becomes a TProcessEntry: its user is the
 * directory's owner, its session comes from the sessionid file and its program path from the exe
 * link. ProcessesRunning filters that list by program path or file name, and ProcessProgramFile
 * maps one program path to its Windows form.
 */
#include "platform/processes/ProcessList.h"

#include "platform/machine/PathMapping.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

#include <charconv>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr std::uint32_t kNoAuditSession = 0xFFFFFFFFu;

std::optional<pid_t> ParsePid(std::string_view text) {
    pid_t pid = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), pid);
    // Rejects names such as self, partial numbers and zero, so only process directories are read.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

std::uint32_t ReadSession(const std::string& procDir) {
    std::ifstream file(procDir + "/sessionid");
    std::uint64_t session = kNoAuditSession;
    // The value is read as 64 bits so that the no-session value, and anything above it, maps to 0
    // instead of wrapping; a missing or unreadable file also gives 0.
    if (!(file >> session) || session >= kNoAuditSession) {
        return 0;
    }
    return static_cast<std::uint32_t>(session);
}

} // namespace

std::string ProcessImagePath(pid_t pid) {
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    // readlink neither adds a NUL nor reports a cut, so a target that fills the whole buffer is
    // treated as unreadable.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return {};
    }
    target.resize(static_cast<std::size_t>(length));
    constexpr std::string_view kDeleted = " (deleted)";
    // The kernel appends " (deleted)" to the link of a program file that was removed or replaced
    // while it runs.
    if (target.ends_with(kDeleted)) {
        target.resize(target.size() - kDeleted.size());
    }
    return target;
}

std::optional<TProcessEntry> ProcessEntry(pid_t pid) {
    const std::string procDir = "/proc/" + std::to_string(pid);
    struct stat info {};
    // The stat of the process directory supplies the owner; when it fails, as for a process
    // already gone, no entry is made.
    if (::stat(procDir.c_str(), &info) != 0) {
        return std::nullopt;
    }
    TProcessEntry entry;
    entry.Pid = pid;
    entry.User = info.st_uid;
    entry.Session = ReadSession(procDir);
    entry.ImagePath = ProcessImagePath(pid);
    return entry;
}

std::vector<TProcessEntry> EnumerateHostProcesses() {
    std::vector<TProcessEntry> processes;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc"), ::closedir);
    if (!dir) {
        return processes;
    }
    while (const dirent* item = ::readdir(dir.get())) {
        const auto pid = ParsePid(item->d_name);
        if (!pid) {
            continue;
        }
        // A process that ended meanwhile is simply not listed.
        if (auto entry = ProcessEntry(*pid)) {
            processes.push_back(std::move(*entry));
        }
    }
    return processes;
}

std::string ProcessProgramFile(pid_t pid) {
    const std::string host = ProcessImagePath(pid);
    if (host.empty()) {
        return {};
    }
    try {
        return WindowsPathOfHost(host);
    } catch (const EWinError&) {
        return {};
    }
}

std::vector<TProcessEntry> ProcessesRunning(std::string_view program) {
    const bool bareName = program.find_first_of("\\/:") == std::string_view::npos;
    std::string hostProgram;
    if (!bareName) {
        try {
            hostProgram = HostPath(program).string();
        } catch (const EWinError&) {
            return {};
        }
    }
    std::vector<TProcessEntry> running;
    for (auto& entry : EnumerateHostProcesses()) {
        if (entry.ImagePath.empty()) {
            continue;
        }
        const std::string name = std::filesystem::path(entry.ImagePath).filename().string();
        // Example: a request for tool.exe matches a process running /usr/bin/tool through the
        // added .exe, and also one running tool.exe; a request for tool matches only a file named
        // tool. A path is compared as exact host path text.
        const bool same = bareName ? SameText(name, program) || SameText(name + ".exe", program)
                                   : entry.ImagePath == hostProgram;
        if (same) {
            running.push_back(std::move(entry));
        }
    }
    return running;
}

bool SameLoginSession(const TProcessEntry& a, const TProcessEntry& b) {
    return a.User == b.User && a.Session == b.Session;
}

} // namespace orv
