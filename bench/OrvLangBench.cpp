// Loading a language file of 3 languages x 1,500 keys, and looking texts up.
#include "foundation/core/StreamHelper.h"
#include "foundation/core/Zlib.h"
#include "foundation/localisation/OrvLang.h"
#include "platform/text/Utf16.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// 30 sections of 50 keys give 1,500 keys per language, and 4,500 keys in the file.
constexpr int kSections = 30;
constexpr int kKeysPerSection = 50; // 1,500 keys a language
constexpr int kLookups = 10000;
// One id per language block, in the order the blocks are written. Lookups selects the second one.
const char* const kIds[] = {"$00000409", "$00000407", "$00000422"};

std::string SectionName(int section) {
    return "TForm" + std::to_string(section);
}

// For example, language 2, section 3, key 7 gives the line "107=Текст сообщения 20307 для
// проверки#32скорости" under [TForm3], so every value is unique across the file.
std::string LanguageText(int language) {
    std::string text;
    for (int section = 0; section < kSections; ++section) {
        text.append("[").append(SectionName(section)).append("]\r\n");
        for (int key = 0; key < kKeysPerSection; ++key)
            text.append(std::to_string(100 + key))
                .append("=Текст сообщения ")
                .append(std::to_string(language * 10000 + section * 100 + key))
                .append(" для проверки#32скорости\r\n");
    }
    return text;
}

// The file lives in a directory of its own for the run of the program.
class TLanguageFile {
public:
    // Writes the header, then for each language the strings "Language", its id and a block. A
    // block holds the byte size of the uncompressed text and then that text deflated.
    TLanguageFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        Dir = pattern;
        orv::TStreamWriter writer;
        writer.WriteBytes("ORVL");
        writer.WriteInt32(1);
        // This count equals the number of language blocks the loop below writes.
        writer.WriteInt32(3);
        for (int language = 0; language < 3; ++language) {
            const std::string utf16 =
                orv::Utf16ToLittleEndian(u"\uFEFF" + orv::Utf8ToUtf16(LanguageText(language)));
            orv::TStreamWriter block;
            // The size is taken before compression, so it counts the UTF-16 bytes including the
            // mark.
            block.WriteInt32(static_cast<std::int32_t>(utf16.size()));
            block.WriteBytes(orv::ZlibDeflate(utf16));
            writer.WriteString("Language");
            writer.WriteString(kIds[language]);
            writer.WriteString(block.Data());
        }
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before any benchmark opens it.
        std::ofstream(Path(), std::ios::binary) << writer.Data();
    }
    ~TLanguageFile() { std::filesystem::remove_all(Dir); }

    std::filesystem::path Path() const { return Dir / "orvsetup.lng"; }

private:
    std::filesystem::path Dir;
};

// Built on first use and shared by both benchmarks; its destructor deletes the directory at
// program exit.
const TLanguageFile& File() {
    static const TLanguageFile file;
    return file;
}

void LoadLanguageFile(benchmark::State& state) {
    const auto path = File().Path();
    for (auto _ : state) {
        // Each iteration loads the whole file afresh. Count keeps the load from being optimised
        // away.
        const orv::TOrvLanguagesFile file(path.string());
        benchmark::DoNotOptimize(file.Count());
    }
}
BENCHMARK(LoadLanguageFile)->Unit(benchmark::kMillisecond);

// 10,000 lookups, one in ten of a key the language lacks.
void Lookups(benchmark::State& state) {
    // Selects the language for all the LangGetMessage calls below, outside the timed loop.
    orv::LangSetLanguage(File().Path().string(), "$00000407");
    std::vector<std::string> sections;
    for (int section = 0; section < kSections; ++section)
        sections.push_back(SectionName(section));
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i) {
            // The modulus is 50 + 5 = 55, so numbers run from 100 to 154. Because 7 and 55 share
            // no factor, each run of 55 lookups hits every number once, and 150 to 154 are absent
            // from every section.
            const int number = 100 + (i * 7) % (kKeysPerSection + kKeysPerSection / 9);
            benchmark::DoNotOptimize(
                orv::LangGetMessage(sections[i % kSections], number, "Текст по умолчанию"));
        }
    }
    // The rate flag divides lookups times iterations by the time, and the invert flag turns that
    // into seconds per lookup.
    state.counters["per_lookup"] = benchmark::Counter(
        kLookups, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Lookups)->Unit(benchmark::kMillisecond);

} // namespace
