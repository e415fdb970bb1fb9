/*
 * Wraps TZipArchive's member access so that every call first requires the member to exist and
 * reports a CRC-32 failure as message 69. Every other exception from the archive passes through
 * unchanged. ExtractMember writes below BaseDir, the temporary directory given at construction.
 */
#include "installer/engine/renew/ZipFile.h"

#include "foundation/localisation/OrvLang.h"
#include "installer/engine/archives/MemberFailure.h"

namespace orv {

TZipFile::TZipFile(std::string_view path, std::string tempDir)
    : TZipArchive(path), BaseDir(std::move(tempDir)) {}

TZipFile::TZipFile(std::unique_ptr<TArchiveInput> input, std::string name, std::string tempDir)
    : TZipArchive(std::move(input), std::move(name)), BaseDir(std::move(tempDir)) {}

// A missing member raises message 226 before the archive is read at all.
void TZipFile::RequireMember(std::string_view memberName) const {
    if (!Contains(memberName))
        throw EOrvError(LangFormatMessage(kRuntimeMessages, 226,
                                          "Файл %s не найден в файле обновления",
                                          {std::string(memberName)}));
}

// The return type follows the action, so one wrapper serves both the void extraction and the calls
// that return a value.
template <typename Action> auto TZipFile::Checked(std::string_view memberName, Action&& action) {
    RequireMember(memberName);
    try {
        return action();
    } catch (const EMemberCrcError&) {
        throw EOrvError(LangFormatMessage(kRuntimeMessages, 69, "Ошибка проверки CRC-32 файла %s",
                                          {std::string(memberName)}));
    }
}

std::string TZipFile::ExtractMember(std::string_view memberName) {
    return Checked(memberName, [&] { return Extract(memberName, BaseDir); });
}

void TZipFile::ExtractMemberTo(std::string_view memberName, const std::string& target) {
    Checked(memberName, [&] { ExtractAs(memberName, target); });
}

std::string TZipFile::ReadMember(std::string_view memberName, std::size_t limit) {
    return Checked(memberName, [&] { return Read(memberName, limit); });
}

std::string TZipFile::ReadMemberPrefix(std::string_view memberName, std::size_t count) {
    return Checked(memberName, [&] { return ReadPrefix(memberName, count); });
}

std::uint64_t TZipFile::MemberSize(std::string_view memberName) {
    return Checked(memberName, [&] { return Size(memberName); });
}

} // namespace orv
