/*
 * Finds and starts programs named by Windows command lines. Start splits the line and passes the
 * first word to FindProgram. FindProgram maps a path through HostPath; for a bare name it searches
 * the folders of SearchDirs, trying each name that CandidateNames gives. TChildProcess::Spawn then
 * runs the result with the words as its argument vector. CaptureCommandLine puts a pipe behind
 * Start, and the other functions examine or prepare host program files.
 */
#include "platform/processes/ProgramStart.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/CommandLine.h"
#include "platform/shell/ShellFolders.h"
#include "platform/system/ModuleFile.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orv {

namespace {

namespace fs = std::filesystem;

bool HasExtension(std::string_view name) {
    // Only a dot after the last separator counts: a.b\c has no extension, a\b.txt has one.
    const auto dot = name.rfind('.');
    return dot != std::string_view::npos &&
           name.find_first_of("\\/", dot) == std::string_view::npos;
}

// The names a Windows program name may have here: as given; without ".exe"
// for our own Linux programs; with ".exe" when it has no extension at all.
std::vector<std::string> CandidateNames(std::string_view name) {
    std::vector<std::string> names{std::string(name)};
    // Examples: tool.EXE gives tool.EXE then tool; tool gives tool then tool.exe; notes.txt gives
    // only itself. The length test keeps a bare .exe from becoming an empty name.
    if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".exe")) {
        names.emplace_back(name.substr(0, name.size() - 4));
    } else if (!HasExtension(name)) {
        names.push_back(std::string(name) + ".exe");
    }
    return names;
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool IsHostProgram(const fs::path& path) {
    return IsFile(path) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<fs::path> HostSearchPath() {
    std::vector<fs::path> dirs;
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest = path;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const auto entry = rest.substr(0, colon);
            // Empty and relative PATH entries are skipped, so PATH never adds the current folder.
            if (!entry.empty() && entry.front() == '/') {
                dirs.emplace_back(std::string(entry));
            }
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return dirs;
}

std::vector<fs::path> SearchDirs() {
    std::vector<fs::path> dirs{ModuleHostFile().parent_path()};
    std::error_code error;
    dirs.push_back(fs::current_path(error));
    // A special folder that cannot be mapped to the host is left out instead of failing the
    // search.
    for (const auto folder : {TSpecialFolder::System, TSpecialFolder::Windows}) {
        try {
            dirs.push_back(HostPath(SpecialFolderPath(folder)));
        } catch (const EWinError&) {
        }
    }
    for (fs::path& dir : HostSearchPath()) {
        dirs.push_back(std::move(dir));
    }
    return dirs;
}

std::optional<fs::path> FindProgram(std::string_view name, int& error) {
    // Any failure that is given no other code reports file not found.
    error = kErrorFileNotFound;
    if (name.empty()) {
        return std::nullopt;
    }
    // A name with a separator or a drive colon is a path, so no folders are searched; a mapping
    // failure ends the search with that failure's code.
    if (name.find_first_of("\\/:") != std::string_view::npos) {
        for (const auto& candidate : CandidateNames(name)) {
            try {
                const fs::path host = HostPath(candidate);
                if (IsFile(host)) {
                    return host;
                }
            } catch (const EWinError& failure) {
                error = failure.Code;
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    // The first folder that holds any candidate wins over later folders; here the only check is
    // for a regular file, not for execute permission.
    for (const auto& dir : SearchDirs()) {
        for (const auto& candidate : CandidateNames(name)) {
            if (IsFile(dir / candidate)) {
                return dir / candidate;
            }
        }
    }
    return std::nullopt;
}

std::optional<TChildProcess> Start(std::string_view commandLine, bool ownSession, int outputFd,
                                   int& error) {
    auto arguments = SplitCommandLine(commandLine);
    if (arguments.empty()) {
        error = kErrorFileNotFound;
        return std::nullopt;
    }
    const auto program = FindProgram(arguments.front(), error);
    if (!program) {
        return std::nullopt;
    }
    TSpawnRequest request;
    request.Program = program->string();
    request.Arguments = std::move(arguments);
    request.OwnSession = ownSession;
    request.OutputFd = outputFd;
    // Standard error shares the output handle; -1 keeps both as ours, and standard input is always
    // inherited.
    request.ErrorFd = outputFd;
    return TChildProcess::Spawn(request, error);
}

} // namespace

std::optional<TChildProcess> StartCommandLine(std::string_view commandLine, bool ownSession,
                                              int& error) {
    return Start(commandLine, ownSession, -1, error);
}

std::optional<TConsoleOutput> CaptureCommandLine(std::string_view commandLine,
                                                 const std::function<void()>& started, int& error) {
    int fds[2];
    // Both ends are close-on-exec, so neither one is inherited by programs this process executes.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = WinErrorFromErrno(errno);
        return std::nullopt;
    }
    TFileDescriptor readEnd(fds[0]);
    TFileDescriptor writeEnd(fds[1]);
    auto child = Start(commandLine, false, writeEnd.Get(), error);
    // Only the child may hold the write end, so that the pipe closes with it.
    writeEnd.Reset();
    if (!child) {
        return std::nullopt;
    }
    if (started) {
        // The callback runs after the start and before any output is read, while the program may
        // still be writing.
        started();
    }
    TConsoleOutput output;
    try {
        output.Text = ReadToEnd(readEnd.Get());
    } catch (const EWinError&) {
        // What could not be read is lost; the program's end still counts.
    }
    // A wait without limit returns only once the child has ended, so the value is present. Reading
    // has already reached the end of the pipe.
    output.ExitCode = *child->Wait(-1);
    return output;
}

bool RunsHere(std::string_view path) {
    try {
        const fs::path host = HostPath(path);
        if (!IsHostProgram(host)) {
            return false;
        }
        // A program we may execute but not read runs all the same.
        const TFileDescriptor file(OpenRegularFile(host, O_RDONLY));
        char magic[2] = {};
        // Only a file whose first two bytes are MZ, the Windows executable header, is refused; a
        // short or unreadable file counts as runnable here.
        return !(file.Valid() && ::read(file.Get(), magic, 2) == 2 && magic[0] == 'M' &&
                 magic[1] == 'Z');
    } catch (const EWinError&) {
        return false;
    }
}

std::string ExistingProgramFile(std::string_view path) {
    // Candidates are tried in CandidateNames order: X.exe as X.exe then X, and a name without an
    // extension also as X.exe.
    for (const auto& candidate : CandidateNames(path)) {
        if (FileExists(candidate)) {
            return candidate;
        }
    }
    return {};
}

void AllowProgramToRun(std::string_view path) {
    const fs::path host = HostPath(path);
    const TFileDescriptor file(OpenRegularFile(host, O_RDONLY));
    if (!file.Valid()) {
        RaiseHostError(errno);
    }
    char magic[4] = {};
    struct stat info {};
    // Only an ELF file, marked by its magic number, is changed; a short file, any other content or
    // a failed fstat returns without a change.
    if (::read(file.Get(), magic, 4) != 4 ||
        std::string_view(magic, 4) != "\x7f"
                                      "ELF" ||
        ::fstat(file.Get(), &info) != 0) {
        return;
    }
    // Execute wherever reading is allowed, as the build's own programs are.
    const mode_t runnable = info.st_mode | ((info.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2);
    if (runnable != info.st_mode && ::fchmod(file.Get(), runnable & 07777) != 0) {
        RaiseHostError(errno);
    }
}

std::string CommandLineFromHostPath(std::string_view commandLine) {
    const std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty() || words.front().find_first_of("\\/:") != std::string::npos) {
        return std::string(commandLine);
    }
    for (const auto& dir : HostSearchPath()) {
        if (IsHostProgram(dir / words.front())) {
            // The found path is quoted and each later word is requoted, so splitting the result
            // gives that path followed by the same words.
            std::string line = QuoteArgument((dir / words.front()).string());
            for (std::size_t i = 1; i < words.size(); ++i) {
                line += " " + QuoteArgument(words[i]);
            }
            return line;
        }
    }
    return std::string(commandLine);
}

} // namespace orv
