/*
 * Turns UTF-8 ini texts, one per language, into a language file and back, behind a command line of
 * three commands. BuildLanguageFile checks each language, converts its text to UTF-16 with a
 * byte-order mark, deflates it and writes it after an ORVL header. LoadLanguageFile checks that
 * header before the file's own loader, and LanguageSourceText undoes the conversion for dump.
 * RunOrvLng checks the argument counts first, so Build, List and Dump index their arguments
 * without further checks; every exception becomes a message and status 1.
 */
#include "LngCompiler.h"

#include "foundation/core/Errors.h"
#include "foundation/core/StreamHelper.h"
#include "foundation/core/Zlib.h"
#include "foundation/localisation/LocaleNames.h"
#include "platform/files/FileOperations.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinError.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/Utf16.h"
#include "platform/text/Utf8.h"

#include <iostream>
#include <limits>
#include <optional>
#include <set>

namespace orv {

namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  orvlng build OUTPUT.lng NAME ID TEXT.ini [NAME ID TEXT.ini ...]\n"
    "      Builds a language file from UTF-8 ini texts, one per language.\n"
    "      NAME is the language's name, ID its identifier such as $00000419.\n"
    "  orvlng list FILE.lng\n"
    "      Lists the identifiers and names of the languages of a file.\n"
    "  orvlng dump FILE.lng ID [OUTPUT.ini]\n"
    "      Writes the text of one language as UTF-8 (to standard output without OUTPUT).\n";

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char16_t kUtf16Bom = u'\uFEFF';

// True only for "$" followed by exactly eight digits or upper-case A to F: "$00000419" passes,
// "$0000041a" and "$419" do not.
bool IsLanguageId(std::string_view id) {
    return id.size() == 9 && id[0] == '$' &&
           id.find_first_not_of("0123456789ABCDEF", 1) == std::string_view::npos;
}

// The line of the first byte that is not UTF-8, or 0 when all are.
std::size_t MalformedUtf8Line(std::string_view text) {
    std::size_t line = 1;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // Utf8Next also yields 0xFFFD for a replacement character the text really holds. Comparing
        // the bytes read with that character's correct encoding keeps it from counting as
        // malformed.
        if (Utf8Next(text, pos) == 0xFFFD && text.substr(start, 3) != "\xEF\xBF\xBD")
            return line;
        // Lines count from 1 and advance past each newline, so a bad byte right after "a\n" gives
        // 2.
        if (text[start] == '\n')
            ++line;
    }
    return 0;
}

// File names are the user's: host paths, which the platform takes as Windows paths.
std::string ReadFile(const std::string& fileName) {
    // Held in an optional so that a failure to open and a failure to read give different messages,
    // each naming the file.
    std::optional<TWinFile> file;
    try {
        file.emplace(fileName, kAccessRead, kShareRead, TCreation::OpenExisting);
    } catch (const EWinError& error) {
        throw EOrvError("cannot open \"" + fileName + "\": " + error.what());
    }
    try {
        return file->ReadAll();
    } catch (const EWinError& error) {
        throw EOrvError("cannot read \"" + fileName + "\": " + error.what());
    }
}

// Written beside the target and renamed over it, so a failure leaves no half file.
void WriteFile(const std::string& fileName, std::string_view bytes) {
    try {
        WriteFileAtomically(fileName, bytes);
    } catch (const EWinError& error) {
        throw EOrvError("cannot create \"" + fileName + "\": " + error.what());
    }
}

TOrvLanguagesFile LoadLanguageFile(const std::string& fileName) {
    const std::string bytes = ReadFile(fileName);
    // The header is checked first, so a wrong file gets a plain message. The loader's own errors
    // are prefixed with the file name.
    if (!bytes.starts_with("ORVL"))
        throw EOrvError("\"" + fileName +
                        "\" is not a language file (it does not begin with ORVL)");
    TOrvLanguagesFile file;
    try {
        file.LoadFromBytes(bytes);
    } catch (const EOrvError& error) {
        throw EOrvError("\"" + fileName + "\": " + error.what());
    }
    return file;
}

int Build(const std::vector<std::string>& args) {
    std::vector<TLanguageSource> languages;
    // The arguments after the output name come in triples of name, identifier and text file.
    // RunOrvLng has checked the count, so i + 2 is in range. All texts are read before anything is
    // written, and a read failure is reported without the "not built" prefix.
    for (std::size_t i = 2; i < args.size(); i += 3)
        languages.push_back({args[i], args[i + 1], ReadFile(args[i + 2])});
    try {
        WriteFile(args[1], BuildLanguageFile(languages));
    } catch (const EOrvError& error) {
        throw EOrvError("\"" + args[1] + "\" not built: " + error.what());
    }
    return 0;
}

int List(const std::string& fileName, std::ostream& out) {
    const TOrvLanguagesFile file = LoadLanguageFile(fileName);
    for (std::size_t i = 0; i < file.Count(); ++i) {
        const TOrvLanguagesFileItem& item = file.Item(i);
        out << item.Id << '\t' << item.Name;
        // The English language name is added only when the identifier maps to a locale and the
        // system knows that locale's name.
        if (const auto lcid = LcidFromLanguageId(item.Id))
            if (const auto english = LocaleInfo(*lcid, kLocaleEnglishLanguageName))
                out << '\t' << *english;
        out << '\n';
    }
    return 0;
}

int Dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const TOrvLanguagesFile file = LoadLanguageFile(args[1]);
    const TOrvLanguagesFileItem* item = file.Find(args[2]);
    if (item == nullptr)
        throw EOrvError("\"" + args[1] + "\" has no language " + args[2]);
    const std::u16string raw = Utf16FromLittleEndian(item->TextBlock);
    // This is only a warning: the text is still dumped, and LanguageSourceText then keeps its
    // first character.
    if (!raw.empty() && raw.front() != kUtf16Bom)
        err << "orvlng: warning: the text of " << args[2]
            << " does not begin with a byte-order mark; the programs ignore its first "
               "character\n";
    const std::string text = LanguageSourceText(*item);
    if (args.size() == 4)
        WriteFile(args[3], text);
    else
        out << text;
    return 0;
}

} // namespace

std::string BuildLanguageFile(const std::vector<TLanguageSource>& languages) {
    // The count is written as a 32-bit integer, so more languages than that type holds are
    // refused.
    if (languages.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EOrvError("too many languages");
    std::set<std::string> ids;
    std::size_t textSize = 0;
    TStreamWriter writer;
    // The layout is the ORVL magic, format 1 and the language count, then for each language its
    // name, identifier and text block as three strings.
    writer.WriteBytes("ORVL");
    writer.WriteInt32(1);
    writer.WriteInt32(static_cast<std::int32_t>(languages.size()));
    for (const TLanguageSource& language : languages) {
        if (!IsLanguageId(language.Id))
            throw EOrvError("\"" + language.Id +
                            "\" is no language identifier: \"$\" and eight upper-case "
                            "hexadecimal digits are expected, such as $00000419");
        // Identifiers must be unique. The comparison is exact, and the form check above already
        // forces upper case.
        if (!ids.insert(language.Id).second)
            throw EOrvError("language " + language.Id + " is given twice");
        const std::string name = Utf8ToCp1251(language.Name);
        // A name is accepted only if converting it to code page 1251 and back gives the same
        // UTF-8.
        if (Cp1251ToUtf8(name) != language.Name)
            throw EOrvError("the name \"" + language.Name + "\" of language " + language.Id +
                            " cannot be written in code page 1251");
        std::string_view text = language.Text;
        if (text.starts_with(kUtf8Bom))
            text.remove_prefix(kUtf8Bom.size());
        if (const std::size_t line = MalformedUtf8Line(text))
            throw EOrvError("the text of language " + language.Id + " is not UTF-8 (line " +
                            std::to_string(line) + ")");
        // Each text gets a leading byte-order mark, which LanguageSourceText removes again and
        // Dump warns about when it is absent.
        const std::string utf16 = Utf16ToLittleEndian(kUtf16Bom + Utf8ToUtf16(text));
        // The programs read no more than this of one file's texts.
        textSize += utf16.size();
        // The sum covers all languages so far, so the language named is the one whose text crosses
        // the limit, which is not necessarily a long one.
        if (textSize > kMaxLanguageTextSize)
            throw EOrvError("the text of language " + language.Id + " is too long: the texts " +
                            "of a file take at most " + std::to_string(kMaxLanguageTextSize >> 20) +
                            " MiB as UTF-16");
        TStreamWriter block;
        // The block holds the UTF-16 size before compression, followed by the zlib stream.
        block.WriteInt32(static_cast<std::int32_t>(utf16.size()));
        block.WriteBytes(ZlibDeflate(utf16));
        writer.WriteString(name);
        writer.WriteString(language.Id);
        writer.WriteString(block.Data());
    }
    return writer.Release();
}

std::string LanguageSourceText(const TOrvLanguagesFileItem& item) {
    std::u16string text = Utf16FromLittleEndian(item.TextBlock);
    if (!text.empty() && text.front() == kUtf16Bom)
        text.erase(0, 1);
    return Utf16ToUtf8(text);
}

int RunOrvLng(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    const std::string command = args.empty() ? std::string() : args[0];
    // build needs at least one triple after the output name, so it takes 5, 8, 11 and so on
    // arguments.
    const bool valid = (command == "build" && args.size() >= 5 && (args.size() - 2) % 3 == 0) ||
                       (command == "list" && args.size() == 2) ||
                       (command == "dump" && (args.size() == 3 || args.size() == 4));
    if (!valid) {
        err << "orvlng: wrong arguments\n" << kUsage;
        return 1;
    }
    try {
        if (command == "build")
            return Build(args);
        if (command == "list")
            return List(args[1], out);
        return Dump(args, out, err);
    } catch (const std::exception& error) {
        err << "orvlng: " << error.what() << '\n';
        return 1;
    }
}

} // namespace orv
