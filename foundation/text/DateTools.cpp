/*
 * Converts between calendar dates and day counts from 30 December 1899 through
 * std::chrono::sys_days, whose own epoch is 1 January 1970, so kEpoch is subtracted or added at
 * each crossing. Local date-times pass through the C library's localtime_r, gmtime_r and mktime,
 * with the sub-second part carried beside them. Text dates are written and read day first; parsing
 * checks ranges and calendar validity before encoding.
 */
#include "foundation/text/DateTools.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace orv {

namespace {

// Day zero of TDateTime, so every conversion is a difference from or an offset to this day.
constexpr std::chrono::sys_days kEpoch =
    std::chrono::year{1899} / std::chrono::December / std::chrono::day{30};

std::optional<int> ReadNumber(std::string_view text) {
    int value = 0;
    // More than four characters is refused, which keeps from_chars far from int overflow and the
    // year at 9999 or below; trailing characters such as in "12a" fail the end check.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

TDateTime EncodeDate(int year, int month, int day) {
    const std::chrono::sys_days days = std::chrono::year{year} /
                                       std::chrono::month{static_cast<unsigned>(month)} /
                                       std::chrono::day{static_cast<unsigned>(day)};
    // Whole days between the two dates; 1 January 1900 gives 2.
    return static_cast<TDateTime>((days - kEpoch).count());
}

TDateParts DecodeDate(TDateTime date) {
    // 1 January 0001 to 31 December 9999, as far as dates went; anything else
    // (a huge number, NaN) has no calendar date.
    constexpr TDateTime kFirst = -693593;
    constexpr TDateTime kPastLast = 2958466;
    // A negated range test, so NaN, for which every comparison is false, also takes the all-zero
    // return.
    if (!(date >= kFirst && date < kPastLast))
        return {0, 0, 0};
    const std::chrono::sys_days days =
        kEpoch + std::chrono::days{static_cast<long>(std::floor(date))};
    const std::chrono::year_month_day ymd{days};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TDateTime Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, hence the offsets.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::chrono::system_clock::time_point LocalDateTimeToTime(TDateTime dateTime) {
    using namespace std::chrono;
    // The local wall clock first counts as UTC; mktime then finds the moment
    // that shows it, daylight saving included.
    const double localSeconds =
        (dateTime - static_cast<double>((sys_days{} - kEpoch).count())) * 86400.0;
    // localSeconds is the wall-clock reading in seconds since 1970 as if it were UTC; only its
    // whole seconds go through the C library, and the fraction is added back at the end.
    const double whole = std::floor(localSeconds);
    const std::time_t wall = static_cast<std::time_t>(whole);
    std::tm parts{};
    gmtime_r(&wall, &parts);
    // -1 lets mktime decide whether daylight saving applies to that local reading.
    parts.tm_isdst = -1;
    const std::time_t moment = mktime(&parts);
    return system_clock::from_time_t(moment) +
           duration_cast<system_clock::duration>(duration<double>(localSeconds - whole));
}

TDateTime TimeToLocalDateTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const std::time_t moment = system_clock::to_time_t(time);
    std::tm parts{};
    localtime_r(&moment, &parts);
    // The sub-second part that to_time_t leaves out, added back into the day fraction.
    const double fraction = duration<double>(time - system_clock::from_time_t(moment)).count();
    const TDateTime date = EncodeDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    // The time of day as a fraction: 18:00:00 adds 64800 / 86400 = 0.75.
    return date +
           (parts.tm_hour * 3600.0 + parts.tm_min * 60.0 + parts.tm_sec + fraction) / 86400.0;
}

std::string FormatDateDMY(TDateTime date, char separator) {
    const TDateParts parts = DecodeDate(date);
    // Dates within DecodeDate's range need 10 characters plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", parts.Day, separator, parts.Month,
                  separator, parts.Year);
    return text;
}

std::optional<TDateTime> ParseDateDMY(std::string_view text, const TFormatSettings& settings) {
    // The first two separators split the text; any further one stays inside the year part, which
    // ReadNumber then refuses.
    const std::size_t first = text.find(settings.DateSeparator);
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = text.find(settings.DateSeparator, first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto day = ReadNumber(text.substr(0, first));
    const auto month = ReadNumber(text.substr(first + 1, second - first - 1));
    const auto year = ReadNumber(text.substr(second + 1));
    // Checked before std::chrono, whose day and month keep only their low 8 bits.
    if (!day || !month || !year || *year < 1 || *day < 1 || *day > 31 || *month < 1 || *month > 12)
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{*year},
                                          std::chrono::month{static_cast<unsigned>(*month)},
                                          std::chrono::day{static_cast<unsigned>(*day)}};
    // ok() refuses days the month lacks, such as 31 April or 29 February of a common year.
    if (!ymd.ok())
        return std::nullopt;
    return EncodeDate(*year, *month, *day);
}

} // namespace orv
