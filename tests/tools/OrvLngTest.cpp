/*
 * Tests the orvlng tool, which builds language files from UTF-8 texts, dumps one language's text
 * back and lists the languages. It drives the tool both through RunOrvLng and directly through
 * BuildLanguageFile and TOrvLanguagesFile. Each fixture test gets a fresh temporary folder,
 * removed afterwards, and reaches files through a scratch emulated machine. The checks cover text
 * round trips and code page 1251 names. They also cover the file's permission bits, size limits
 * and a table of bad arguments and files whose messages must start with "orvlng: ".
 */
#include "LngCompiler.h"
#include "foundation/core/Errors.h"
#include "tests/support/ScratchEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace orv {
namespace {

class OrvLng : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the X's in place, so the pattern string becomes the name of the folder
        // it created.
        std::string pattern = (std::filesystem::temp_directory_path() / "orvlng-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    std::string Path(const std::string& name) const { return (Dir / name).string(); }
    // Writes the bytes unchanged and returns the full path, so the call can stand directly in an
    // argument list.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    int Run(const std::vector<std::string>& args) {
        Out.str({});
        Err.str({});
        return RunOrvLng(args, Out, Err);
    }

    // File names of the command line reach the files through the emulated machine.
    test::TScratchEnvironment Machine;
    std::filesystem::path Dir;
    std::ostringstream Out;
    std::ostringstream Err;
};

// The Russian text uses CRLF line ends. The English one starts with a UTF-8 byte-order mark, uses
// LF and includes a comment line.
const std::string kRussian = "[Dialogs]\r\n6=&Да\r\n[Runtime messages]\r\n104=Завершение\r\n";
const std::string kEnglish = "\xEF\xBB\xBF[Dialogs]\n6=&Yes\n; comment\n";

TEST_F(OrvLng, BuildsWhatTheProgramsRead) {
    // Arguments are the output file followed by one triple of name, identifier and text file per
    // language.
    ASSERT_EQ(Run({"build", Path("orvsetup.lng"), "Русский", "$00000419", Write("ru.ini", kRussian),
                   "English", "$00000409", Write("en.ini", kEnglish)}),
              0)
        << Err.str();
    const std::string bytes = Read(Path("orvsetup.lng"));
    EXPECT_NE(bytes.find("\xD0\xF3\xF1\xF1\xEA\xE8\xE9"), std::string::npos); // name in cp1251
    const TOrvLanguagesFile file(Path("orvsetup.lng"));
    ASSERT_EQ(file.Count(), 2u);
    EXPECT_EQ(file.Item(0).Name, "Русский");
    // The text begins with a section header, yet the byte-order mark keeps it.
    EXPECT_EQ(file.Item(0).Texts.ReadString("Dialogs", "6", "-"), "&Да");
    EXPECT_EQ(file.Item(0).Texts.ReadString("Runtime messages", "104", "-"), "Завершение");
    EXPECT_EQ(file.Item(1).Id, "$00000409");
    EXPECT_EQ(file.Item(1).Texts.ReadString("Dialogs", "6", "-"), "&Yes");
    struct stat status {};
    ASSERT_EQ(stat(Path("orvsetup.lng").c_str(), &status), 0);
    // The process mask can only be read by setting it, so it is set to 0 and put straight back.
    // The file must carry 0666 less that mask.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask); // not the private mode of a temporary file
}

TEST_F(OrvLng, DumpGivesBackTheTextAndListNamesTheLanguages) {
    ASSERT_EQ(Run({"build", Path("a.lng"), "Русский", "$00000419", Write("ru.ini", kRussian),
                   "English", "$00000409", Write("en.ini", kEnglish)}),
              0);
    ASSERT_EQ(Run({"dump", Path("a.lng"), "$00000419"}), 0);
    // The Russian text comes back byte for byte, CRLF included.
    EXPECT_EQ(Out.str(), kRussian);
    ASSERT_EQ(Run({"dump", Path("a.lng"), "$00000409", Path("en-out.ini")}), 0);
    // Written to a file, the English text comes back without its three-byte mark.
    EXPECT_EQ(Read(Path("en-out.ini")), kEnglish.substr(3));
    ASSERT_EQ(Run({"list", Path("a.lng")}), 0);
    // Each line holds the identifier, the stored name and a third column naming the language in
    // English.
    EXPECT_EQ(Out.str(), "$00000419\tРусский\tRussian\n$00000409\tEnglish\tEnglish\n");
}

TEST_F(OrvLng, BadArgumentsAndFilesFailWithAClearMessage) {
    const std::string ru = Write("ru.ini", kRussian);
    const std::string notUtf8 = Write("bad.ini", "[A]\n1=ok\n2=\xE0\xE1\n");
    std::string damaged;
    ASSERT_EQ(Run({"build", Path("good.lng"), "R", "$00000419", ru}), 0);
    damaged = Read(Path("good.lng"));
    // A good file cut five bytes short, to be refused as a short read.
    const std::string truncated = Write("truncated.lng", damaged.substr(0, damaged.size() - 5));
    const std::string notLng = Write("not.lng", "PK\x03\x04 something else");
    // Each case pairs a command line with a piece its error message must contain.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "wrong arguments"},
        {{"compile", "x"}, "wrong arguments"},
        {{"build", Path("o.lng"), "R", "$00000419"}, "wrong arguments"},
        {{"dump", Path("good.lng")}, "wrong arguments"},
        {{"build", Path("o.lng"), "R", "$419", ru}, "\"$419\" is no language identifier"},
        {{"build", Path("o.lng"), "R", "$0000041a", ru}, "is no language identifier"},
        {{"build", Path("o.lng"), "R", "$00000419", ru, "S", "$00000419", ru},
         "language $00000419 is given twice"},
        {{"build", Path("o.lng"), "日本語", "$00000411", ru},
         "cannot be written in code page 1251"},
        {{"build", Path("o.lng"), "R", "$00000419", notUtf8}, "is not UTF-8 (line 3)"},
        {{"build", Path("o.lng"), "R", "$00000419", Path("missing.ini")}, "cannot open"},
        {{"build", Path("no/such/dir/o.lng"), "R", "$00000419", ru}, "cannot create"},
        {{"list", truncated}, "Stream read error"},
        {{"list", notLng}, "is not a language file"},
        {{"list", Path("missing.lng")}, "cannot open"},
        {{"dump", Path("good.lng"), "$00000409"}, "has no language $00000409"},
    };
    for (const auto& [args, message] : cases) {
        EXPECT_EQ(Run(args), 1) << message;
        EXPECT_NE(Err.str().find(message), std::string::npos) << Err.str();
        EXPECT_EQ(Err.str().rfind("orvlng: ", 0), 0u) << Err.str();
    }
    // None of the failed builds leaves its output file behind.
    EXPECT_FALSE(std::filesystem::exists(Path("o.lng")));
    // Nothing but the files the test wrote is left behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Dir))
        ++files;
    // The count is the four files written by Write plus good.lng, so failed builds left no
    // temporary files.
    EXPECT_EQ(files, 5u);
}

TEST(OrvLngBuild, RefusesTextsTheProgramsWouldRefuse) {
    // Each text takes two bytes a character and its byte-order mark: together
    // one character more than the programs read.
    const std::string half((kMaxLanguageTextSize - 4) / 4, 'a');
    TOrvLanguagesFile atLimit;
    atLimit.LoadFromBytes(BuildLanguageFile({{"A", "$00000409", half}, {"B", "$00000407", half}}));
    EXPECT_EQ(atLimit.Count(), 2u);
    try {
        BuildLanguageFile({{"A", "$00000409", half}, {"B", "$00000407", half + "a"}});
        ADD_FAILURE() << "built";
    } catch (const EOrvError& error) {
        EXPECT_NE(std::string(error.what()).find("too long"), std::string::npos) << error.what();
    }
}

TEST_F(OrvLng, DumpWarnsWhenTheFirstCharacterIsNoByteOrderMark) {
    // One language whose text lacks the mark, written by hand: the text, its
    // length and a zlib stream of one stored block.
    const std::string text("[\0A\0]\0", 6);
    std::string stream("\x78\x01\x01\x06\x00\xF9\xFF", 7);
    stream += text;
    stream += std::string("\x03\xE6\x00\xFA", 4); // Adler-32 of the text
    const std::string block = std::string("\x06\x00\x00\x00", 4) + stream;
    std::string file = std::string("ORVL\x01\x00\x00\x00\x01\x00\x00\x00", 12);
    file += std::string("\x01\x00\x00\x00X", 5) + std::string("\x02\x00\x00\x00$1", 6);
    // The block's length is written as one byte followed by three zero bytes, which holds only
    // while the block is shorter than 256 bytes.
    file += std::string(1, static_cast<char>(block.size())) + std::string(3, '\0') + block;
    ASSERT_EQ(Run({"dump", Write("x.lng", file), "$1"}), 0) << Err.str();
    // Dump still writes the text and only warns on the error stream.
    EXPECT_EQ(Out.str(), "[A]");
    EXPECT_NE(Err.str().find("does not begin with a byte-order mark"), std::string::npos);
}

TEST_F(OrvLng, HelpIsNoError) {
    // Help goes to the output stream with status 0 rather than as a usage error.
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(Out.str().find("orvlng build"), std::string::npos);
}

} // namespace
} // namespace orv
