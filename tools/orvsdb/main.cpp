// orvsdb FILE: writes the shim database that `setup` carries as the resource
// "ORVSETUPSDB". It runs the maker's programs under the compatibility layer
// "VistaSetUp" (three of them also with the highest rights the user has);
// the system keeps it under its database identifier once installed.
#include "SdbWriter.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/LittleEndian.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

using namespace orv::sdb;

// 11 December 2006, 00:00 UTC, as a file time (100 ns since 1601).
constexpr std::uint64_t kCreationTime = (1165795200ULL + 11644473600ULL) * 10000000ULL;
constexpr std::uint32_t kPlatform32Bit = 1;
constexpr std::string_view kVendor = "OOO \"ORV\"";

struct TGuid {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::array<std::uint8_t, 8> Data4;

    std::string Bytes() const {
        std::string out;
        orv::AppendLittleEndian(out, Data1, 4);
        orv::AppendLittleEndian(out, Data2, 2);
        orv::AppendLittleEndian(out, Data3, 2);
        out.append(Data4.begin(), Data4.end());
        return out;
    }
};

// {e996fcef-b861-4718-b46e-41a79bad4425}: the name of the installed file.
constexpr TGuid kDatabaseId{
    0xe996fcef, 0xb861, 0x4718, {0xb4, 0x6e, 0x41, 0xa7, 0x9b, 0xad, 0x44, 0x25}};

struct TExeEntry {
    std::string_view FileName;
    std::string_view AppName;
    std::string_view CompanyName;
    std::string_view ProductName;
    std::string_view FileDescription;
    bool RunAsHighest;
    TGuid Id;
};

const std::array<TExeEntry, 4> kEntries = {{
    {"autorun.exe",
     "ORV AutoRun",
     "ООО \"ОРВ\"",
     "Комплекс программ ООО \"ОРВ\"",
     "Комплекс программ ООО \"ОРВ\"",
     true,
     {0x5c0e2f41, 0x3a7d, 0x4e19, {0x9b, 0x20, 0x61, 0xd4, 0x0a, 0x3f, 0x82, 0x11}}},
    {"OrvInst.exe",
     "ORV Internet Install",
     "ORV",
     "Загрузка и установка программ ООО \"ОРВ\"",
     "Загрузка и установка программ ОРВ",
     true,
     {0x8f4b19d2, 0x6c03, 0x4a5e, {0xa1, 0x7c, 0x2e, 0x90, 0x5b, 0x36, 0xd8, 0x47}}},
    {"orvservc.exe",
     "ORV Service",
     "ORV",
     "ORV-Сервис",
     "ORV-Сервис - главный модуль",
     false,
     {0x2d6a8e73, 0x91f4, 0x4b82, {0x8e, 0x05, 0x7f, 0x13, 0xc9, 0x64, 0x20, 0xab}}},
    {"orvsetup.exe",
     "ORV Setup",
     "OOO \"ORV\"",
     "Программа установки ООО \"ОРВ\"",
     "Модуль установки программ ООО \"ОРВ\"",
     false,
     {0xb37c5a08, 0x4e2d, 0x4f61, {0x93, 0xba, 0x0c, 0x58, 0xe1, 0x7d, 0x29, 0x6f}}},
}};

// The key of the file-name index: the first eight characters of the
// upper-cased name, the first in the most significant byte.
std::uint64_t NameKey(std::string_view name) {
    const std::string upper = orv::UpperCase(name);
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        key = (key << 8) | (i < upper.size() ? static_cast<unsigned char>(upper[i]) : 0U);
    }
    return key;
}

// The key of an identifier index: its first eight bytes.
std::uint64_t IdKey(const TGuid& id) {
    return orv::LittleEndianNumber(std::string_view(id.Bytes()).substr(0, 8));
}

// Index bits: (qword key, dword tag position) sorted by key.
std::string IndexBits(std::vector<std::pair<std::uint64_t, std::uint32_t>> entries) {
    std::sort(entries.begin(), entries.end());
    std::string bits;
    for (const auto& [key, position] : entries) {
        orv::AppendLittleEndian(bits, key, 8);
        orv::AppendLittleEndian(bits, position, 4);
    }
    return bits;
}

void Index(TSdbWriter& writer, TTag indexed, TTag key, const std::string& bits) {
    const auto index = writer.Open(TAG_INDEX);
    writer.Word(TAG_INDEX_TAG, indexed);
    writer.Word(TAG_INDEX_KEY, key);
    writer.Binary(TAG_INDEX_BITS, bits);
    writer.Close(index);
}

void Exe(TSdbWriter& writer, const TExeEntry& entry) {
    const auto exe = writer.Open(TAG_EXE);
    writer.StringRef(TAG_NAME, entry.FileName);
    writer.StringRef(TAG_APP_NAME, entry.AppName);
    writer.StringRef(TAG_VENDOR, kVendor);
    writer.Binary(TAG_EXE_ID, entry.Id.Bytes());
    const auto file = writer.Open(TAG_MATCHING_FILE);
    writer.StringRef(TAG_NAME, "*");
    writer.StringRef(TAG_COMPANY_NAME, entry.CompanyName);
    writer.StringRef(TAG_PRODUCT_NAME, entry.ProductName);
    writer.StringRef(TAG_FILE_DESCRIPTION, entry.FileDescription);
    writer.Close(file);
    if (entry.RunAsHighest) {
        const auto flag = writer.Open(TAG_FLAG_REF);
        writer.StringRef(TAG_NAME, "RunAsHighest");
        writer.Close(flag);
    }
    const auto layer = writer.Open(TAG_LAYER);
    writer.StringRef(TAG_NAME, "VistaSetUp");
    writer.Close(layer);
    writer.Close(exe);
}

// The whole file, with the index bits pointing at `exePositions`; returns
// the positions the entries really got.
std::string Database(const std::vector<std::uint32_t>& exePositions,
                     std::vector<std::uint32_t>& placed) {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byName;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byId;
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const std::uint32_t position = i < exePositions.size() ? exePositions[i] : 0;
        byName.emplace_back(NameKey(kEntries[i].FileName), position);
        byId.emplace_back(IdKey(kEntries[i].Id), position);
    }
    TSdbWriter writer;
    const auto indexes = writer.Open(TAG_INDEXES);
    Index(writer, TAG_EXE, TAG_NAME, IndexBits(byName));
    Index(writer, TAG_EXE, TAG_WILDCARD_NAME, {});
    Index(writer, TAG_EXE, TAG_16BIT_MODULE_NAME, {});
    Index(writer, TAG_EXE, TAG_EXE_ID, IndexBits(byId));
    Index(writer, TAG_SHIM, TAG_NAME, {});
    Index(writer, TAG_APPHELP, TAG_HTMLHELPID, {});
    Index(writer, TAG_MSI_TRANSFORM, TAG_NAME, {});
    Index(writer, TAG_MSI_PACKAGE, TAG_MSI_PACKAGE_ID, {});
    writer.Close(indexes);

    const auto database = writer.Open(TAG_DATABASE);
    writer.Qword(TAG_TIME, kCreationTime);
    writer.StringRef(TAG_COMPILER_VERSION, "2.1.0.3");
    writer.StringRef(TAG_NAME, "OrvSetup");
    writer.Dword(TAG_OS_PLATFORM, kPlatform32Bit);
    writer.Binary(TAG_DATABASE_ID, kDatabaseId.Bytes());
    writer.Close(writer.Open(TAG_LIBRARY));
    placed.clear();
    for (const auto& entry : kEntries) {
        placed.push_back(writer.Position());
        Exe(writer, entry);
    }
    writer.Close(database);
    return writer.Finish();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvsdb FILE\n");
        return 1;
    }
    try {
        // The indexes come first and have fixed sizes, so the entries' places
        // found by a first pass hold for the second.
        std::vector<std::uint32_t> positions;
        Database({}, positions);
        std::vector<std::uint32_t> placed;
        const std::string bytes = Database(positions, placed);
        orv::ReplaceFileAtomically(argv[1], bytes);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "orvsdb: %s\n", failure.what());
        return 1;
    }
}
