/*
 * Reads and writes the rates cache files. Reading goes from CoursesFilePath through ReadCacheFile,
 * where an unreadable file counts as absent, to either a single key lookup or the whole section,
 * and ReadCourseValue parses each value. Keys and values are stored in code page 1251 and
 * converted from and to UTF-8 at each boundary. Writing builds the text with CoursesFileText in
 * the same three-field form that ReadCourseValue parses.
 */
#include "orvauto/rates/CoursesCache.h"

#include "calc/PaymentRates.h"
#include "foundation/settings/ProgramPaths.h"
#include "foundation/text/NumberFormat.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/registry/IniText.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextCase.h"

#include <charconv>
#include <cstdio>

namespace orv {

namespace {

std::optional<long long> ReadWholeNumber(std::string_view text) {
    long long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts no leading '+', so it is skipped here. A lone "+", an empty text or
    // trailing characters such as "1a" read as nothing, while "-3" reads as -3.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

std::optional<std::string> ReadCacheFile(std::string_view path) {
    try {
        // OpenExisting opens the file without creating it when it is missing.
        return TWinFile(path, kAccessRead, kShareRead, TCreation::OpenExisting).ReadAll();
    } catch (const std::exception&) {
        return std::nullopt; // a file that cannot be read holds no rate
    }
}

} // namespace

std::string DefaultCoursesFolder() {
    return ProgramPaths().ProgramPath + "Courses";
}

std::string CoursesFilePath(std::string_view folder, TDateTime date) {
    // The file for the first of a month is named after the last day of the month before.
    const TDateParts day = DecodeDate(date - 1);
    char name[32];
    std::snprintf(name, sizeof name, "%04d%02d%02d.ini", day.Year, day.Month, day.Day);
    std::string path(folder);
    // An empty folder gives the bare file name, and a folder already ending in "\" gets no second
    // one.
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path + name;
}

bool CoursesFileExists(std::string_view folder, TDateTime date) {
    return FileExists(CoursesFilePath(folder, date));
}

std::optional<TCourseRate> ReadCourseValue(std::string_view value,
                                           const TFormatSettings& settings) {
    // Three fields separated by single blanks; anything after the third is ignored.
    const std::size_t first = value.find(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = value.find(' ', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    // For "840 1 35,5012" the blanks are at 3 and 5, giving the nominal "1" and the rate
    // "35,5012"; a double blank leaves the nominal empty, so the value does not read.
    const std::string_view nominalText = value.substr(first + 1, second - first - 1);
    std::string_view rateText = value.substr(second + 1);
    rateText = rateText.substr(0, rateText.find(' '));
    const auto nominal = ReadWholeNumber(nominalText);
    const auto rate = TryReadRateText(rateText, settings);
    if (!nominal || !rate)
        return std::nullopt;
    return TCourseRate{*rate, *nominal};
}

std::optional<TCourseRate> LookupCourse(std::string_view folder, TDateTime date,
                                        std::string_view code, const TFormatSettings& settings) {
    // Compared without regard to case, and answered without opening a file.
    if (SameText(code, "RUR"))
        return TCourseRate{1, 1};
    // Each call reads the whole file again.
    const auto file = ReadCacheFile(CoursesFilePath(folder, date));
    if (!file)
        return std::nullopt;
    const auto value = FindIniValue(*file, kCoursesSection, Utf8ToCp1251(code));
    if (!value)
        return std::nullopt;
    return ReadCourseValue(Cp1251ToUtf8(*value), settings);
}

std::vector<std::pair<std::string, TCourseRate>> ReadCoursesFile(std::string_view fileBytes,
                                                                 const TFormatSettings& settings) {
    const TIniText ini(fileBytes);
    std::vector<std::pair<std::string, TCourseRate>> courses;
    for (const std::string& key : ini.KeyNames(kCoursesSection)) {
        const auto value = ini.Value(kCoursesSection, key);
        if (!value)
            continue;
        if (const auto rate = ReadCourseValue(Cp1251ToUtf8(*value), settings))
            courses.emplace_back(Cp1251ToUtf8(key), *rate);
    }
    return courses;
}

std::optional<std::vector<std::pair<std::string, TCourseRate>>>
CachedCourses(std::string_view folder, TDateTime date, const TFormatSettings& settings) {
    const auto file = ReadCacheFile(CoursesFilePath(folder, date));
    if (!file)
        return std::nullopt;
    // An empty vector means the file exists but holds no readable course, unlike nullopt, which
    // means no file.
    return ReadCoursesFile(*file, settings);
}

bool IsStorableCourse(const TCourse& course) {
    // !(Value > 0) also rejects NaN.
    if (course.NumCode.empty() || course.CharCode.empty() || course.Nominal < 1 ||
        !(course.Value > 0))
        return false;
    // The code is a key of the file: it must read back as the same key.
    const std::string_view code = course.CharCode;
    // A leading '[' or ';', a blank at either end, an '=' or a control character would make the
    // written line read back as another key or as none.
    if (code.front() == '[' || code.front() == ';' || code.front() == ' ' || code.back() == ' ')
        return false;
    for (const char ch : code)
        if (ch == '=' || static_cast<unsigned char>(ch) < 0x20)
            return false;
    return true;
}

std::string CoursesFileText(const std::vector<TCourse>& courses, const TFormatSettings& settings) {
    TIniText ini("");
    // A course with code 840, nominal 1 and rate 35.5012 is written as "840 1 35,5012" when the
    // separator is a comma.
    for (const TCourse& course : courses)
        ini.SetValue(kCoursesSection, Utf8ToCp1251(course.CharCode),
                     Utf8ToCp1251(course.NumCode + " " + std::to_string(course.Nominal) + " " +
                                  FormatFloat(kCoursePicture, course.Value, settings)));
    return ini.Text();
}

void WriteCoursesFile(std::string_view path, const std::vector<TCourse>& courses,
                      const TFormatSettings& settings) {
    WriteFileAtomically(path, CoursesFileText(courses, settings));
}

} // namespace orv
