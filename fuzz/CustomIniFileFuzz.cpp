#include "FuzzCheck.h"
#include "ScratchMachine.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/ScrambledPassword.h"
#include "foundation/text/FormatSettings.h"
#include "platform/text/CodePage1251.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

// Settings files are edited by hand, and the typed values in them are read
// from their texts: numbers, flags, dates and times, and the hexadecimal
// bytes of scrambled passwords. The input is the file; the first byte
// chooses Russian or the environment's conventions. Every value of section
// "S" is read each way; what reads, written back under another name, reads
// the same again.
namespace {

void CheckValue(orv::TIniFile& ini, const std::string& key) {
    const int number = ini.ReadInteger("S", key, 0);
    ini.WriteInteger("Copy", "V", number);
    orv::fuzz::Require(ini.ReadInteger("Copy", "V", ~number) == number, "an integer reads back");

    const double real = ini.ReadFloat("S", key, 0);
    if (std::isfinite(real)) {
        ini.WriteFloat("Copy", "V", real);
        const double again = ini.ReadFloat("Copy", "V", std::nan(""));
        orv::fuzz::Require(std::abs(again - real) <= std::abs(real) * 1e-14,
                           "a number reads back to 15 digits");
    }

    // Within a second, the precision of the written time.
    constexpr double kSecond = 1.0 / 86400;
    const double dateTime = ini.ReadDateTime("S", key, 0);
    ini.WriteDateTime("Copy", "V", dateTime);
    orv::fuzz::Require(std::abs(ini.ReadDateTime("Copy", "V", std::nan("")) - dateTime) < kSecond,
                       "a date and time reads back");
    const double date = ini.ReadDate("S", key, 0);
    ini.WriteDate("Copy", "V", date);
    orv::fuzz::Require(ini.ReadDate("Copy", "V", std::nan("")) == std::trunc(date),
                       "a date reads back");
    const double time = ini.ReadTime("S", key, 0);
    ini.WriteTime("Copy", "V", time);
    orv::fuzz::Require(std::abs(ini.ReadTime("Copy", "V", std::nan("")) - time) < kSecond,
                       "a time reads back");

    const std::string bytes = ini.ReadBinaryStream("S", key);
    ini.WriteBinaryStream("Copy", "V", bytes);
    orv::fuzz::Require(ini.ReadBinaryStream("Copy", "V") == bytes, "bytes read back");
    const std::string password = orv::UnscramblePassword(bytes);
    if (orv::Utf8ToCp1251(orv::Cp1251ToUtf8(bytes)) == bytes)
        orv::fuzz::Require(orv::ScramblePassword(password) == bytes,
                           "a password scrambles back to its bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::ofstream(orv::fuzz::ScratchDriveC() / "settings.ini", std::ios::binary | std::ios::trunc)
        << text;
    orv::TIniFile ini("C:\\settings.ini");
    if (data[0] % 2 == 1)
        ini.FormatSettings = orv::TFormatSettings::Russian();
    for (const std::string& key : ini.ReadSection("S"))
        CheckValue(ini, key);
    return 0;
}
