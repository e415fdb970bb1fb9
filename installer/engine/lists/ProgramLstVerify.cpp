/*
 * Checks that the file of an item whose content changed is in place. In order, the optional check
 * path must exist, the target must exist as a file and not a folder, its length must equal
 * ItemLength, and its CRC-32 text must equal CRC(). The first failure throws EOrvError with a
 * localised message.
 */
#include "foundation/core/Crc_32.h"
#include "foundation/core/Errors.h"
#include "foundation/localisation/OrvLang.h"
#include "installer/engine/RuntimeMessages.h"
#include "installer/engine/lists/ProgramLstFileItem.h"
#include "platform/files/Files.h"
#include "platform/text/PrintableName.h"

namespace orv {

namespace {

[[noreturn]] void RaiseNotFound(const std::string& path) {
    // The text is message 67 of kRuntimeMessages, with the printable path filled in.
    throw EOrvError(LangFormatMessage(kRuntimeMessages, 67, "Файл#160%s#160не#160найден",
                                      {PrintableName(path)}));
}

[[noreturn]] void RaiseMismatch(int number, std::string_view defaultText, const std::string& path) {
    // The localised message is followed by the path in double quotes.
    throw EOrvError(LangGetMessage(kRuntimeMessages, number, defaultText) + "\"" +
                    PrintableName(path) + "\"");
}

} // namespace

void TProgramLstFileItem::Verify() const {
    // Items whose content did not change are not checked at all.
    if (!ContentChanged())
        return;
    if (!CheckPath.empty() && !FileExists(CheckPath))
        RaiseNotFound(CheckPath);
    // An empty TargetPath counts as not found. It is then reported by the file name, since there
    // is no path to show.
    const auto info = TargetPath.empty() ? std::nullopt : FileInfo(TargetPath);
    if (!info || info->IsDirectory())
        RaiseNotFound(TargetPath.empty() ? FileName() : TargetPath);
    // The cast lets the file size be compared with the signed ItemLength.
    if (static_cast<std::int64_t>(info->Size) != ItemLength())
        RaiseMismatch(66, "Несоответствие длины файла: ", TargetPath);
    if (Crc32Text(FileCrc32(TargetPath)) != CRC())
        RaiseMismatch(68, "Несоответствие CRC-файла: ", TargetPath);
}

} // namespace orv
