/*
 * Small helpers for program start: the version test of the common controls, the /HIDE test, the
 * message a second start posts to the running window and the test that window uses to recognise
 * it, and the version text with the program file's date.
 */
#include "orvauto/start/ProgramStart.h"

#include "foundation/files/FileVersion.h"
#include "foundation/text/DateTools.h"
#include "orvauto/ProgramTitle.h"
#include "platform/files/Files.h"
#include "platform/text/TextCase.h"
#include "platform/windows/WindowMessages.h"

#include <chrono>
#include <ctime>
#include <vector>

namespace orv {

namespace {

// The dotted parts as numbers, so "10.0" is newer than "4.72" (as text it
// would be older).
std::vector<long> VersionParts(std::string_view version) {
    std::vector<long> parts;
    long part = 0;
    for (char c : version) {
        if (c == '.') {
            parts.push_back(part);
            part = 0;
        } else if (c >= '0' && c <= '9' && part < 100000) {
            // Characters other than digits and dots are skipped, and a part stops taking digits
            // once it reaches 100000, so it cannot overflow.
            part = part * 10 + (c - '0');
        }
    }
    parts.push_back(part);
    return parts;
}

} // namespace

bool CommonControlsCurrent(std::string_view version) {
    // Vectors compare part by part: "4.72.1" gives {4,72,1} and is current, "4.7" gives {4,7} and
    // is not; an empty version counts as current.
    return version.empty() || VersionParts(version) >= VersionParts("4.72");
}

bool IsHideParameter(std::string_view parameter) {
    return SameText(parameter, "/HIDE");
}

bool SignalRunningInstance() {
    const auto window = FindWindow(kApplicationClass, kProgramTitle);
    return window && PostWindowMessage(*window, kShowInstanceMessage, kShowInstanceWParam,
                                       kShowInstanceLParam);
}

std::string ProgramVersionText(std::string_view programFileName) {
    std::string version;
    try {
        version = GetFileVersionString(programFileName, "FileVersion");
    } catch (const std::exception&) {
        // A program file without a readable version shows none.
    }
    std::string date;
    if (const auto info = FileInfo(programFileName)) {
        const std::time_t time = std::chrono::system_clock::to_time_t(info->LastWrite);
        std::tm local{};
        localtime_r(&time, &local);
        // The last-write time is taken in local time; tm_year counts from 1900 and tm_mon from 0,
        // hence the additions.
        date =
            FormatDateDMY(EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), '.');
    }
    return "Версия " + version + " от " + date;
}

bool IsShowInstanceMessage(std::uint32_t message, std::int64_t wParam, std::int64_t lParam) {
    return message == kShowInstanceMessage && wParam == kShowInstanceWParam &&
           lParam == kShowInstanceLParam;
}

} // namespace orv
