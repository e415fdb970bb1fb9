// The rates: reading a full XML answer of the central bank (34 currencies)
// and looking a rate up in the cache, as the frame does for each rate field.

#include "orvauto/rates/CoursesCache.h"
#include "orvauto/rates/CoursesXml.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// There are exactly 34 codes, as FullAnswer indexes them with i from 0 to 33.
constexpr const char* kCodes[34] = {"AUD", "AZN", "GBP", "AMD", "BYR", "BGN", "BRL", "HUF", "HKD",
                                    "DKK", "USD", "EUR", "INR", "KZT", "CAD", "KGS", "CNY", "LTL",
                                    "MDL", "NOK", "PLN", "RON", "XDR", "SGD", "TJS", "TRY", "TMT",
                                    "UZS", "UAH", "CZK", "SEK", "CHF", "ZAR", "JPY"};

std::string FullAnswer() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>"
                      "<ValCurs Date=\"25.04.2014\" name=\"Foreign Currency Market\">";
    // Every third currency (i = 0, 3, 6, …) has nominal 100, and values such as "10,1234" use the
    // comma that the Russian settings parse.
    for (int i = 0; i < 34; ++i)
        xml += "<Valute ID=\"R0" + std::to_string(1000 + i) + "\"><NumCode>" +
               std::to_string(100 + i) + "</NumCode><CharCode>" + kCodes[i] +
               "</CharCode><Nominal>" + (i % 3 == 0 ? "100" : "1") +
               "</Nominal><Name>\xC2\xE0\xEB\xFE\xF2\xE0 " + std::to_string(i) + "</Name><Value>" +
               std::to_string(10 + i) + ",1234</Value></Valute>";
    return xml + "</ValCurs>";
}

void ParseXmlAnswer(benchmark::State& state) {
    // The XML is built once, outside the loop, so only ParseCoursesXml is timed.
    const std::string xml = FullAnswer();
    const orv::TFormatSettings settings = orv::TFormatSettings::Russian();
    for (auto _ : state) {
        const auto answer = orv::ParseCoursesXml(xml, settings);
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(ParseXmlAnswer);

void CacheLookup(benchmark::State& state) {
    // A machine of its own on tmpfs, with the cache file of the answer.
    std::string root = "/dev/shm/orv-bench-XXXXXX";
    // Without a temporary directory the benchmark is skipped with an error instead of aborting.
    if (::mkdtemp(root.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    ::setenv("ORV_ROOT", root.c_str(), 1);
    const orv::TFormatSettings settings = orv::TFormatSettings::Russian();
    const orv::TDateTime date = orv::EncodeDate(2014, 4, 25);
    const auto answer = orv::ParseCoursesXml(FullAnswer(), settings);
    // The Courses folder under drive_c must exist before WriteCoursesFile writes the cache file
    // there.
    std::filesystem::create_directories(std::filesystem::path(root) / "drive_c" / "Courses");
    // The file is written for the same date the lookups ask for, so every lookup finds it.
    orv::WriteCoursesFile(orv::CoursesFilePath("C:\\Courses", date), answer->Courses, settings);
    for (auto _ : state) {
        // Each iteration looks up JPY, the last of the 34 codes.
        const auto rate = orv::LookupCourse("C:\\Courses", date, "JPY", settings);
        benchmark::DoNotOptimize(rate);
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(CacheLookup);

} // namespace
