/*
 * Holds one request for a missing file: the expected path, its bare file name, the trimmed disk
 * label, and a reference to the run-wide memory of the last accepted folder. Prompt chooses its
 * text by the label. InitialDirectory prefers the remembered folder. Accept checks that the file
 * is there and updates the memory.
 */
#include "installer/app/dialogs/RequestFile.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "installer/engine/RuntimeMessages.h"
#include "platform/files/Files.h"
#include "platform/text/TextTrim.h"

namespace orv {

// Name is built from Path. This works only because Path is declared before Name; swapping the
// fields would read an empty Path.
TRequestFile::TRequestFile(std::string path, std::string diskLabel, TRequestFileMemory& memory)
    : Path(std::move(path)), Name(ExtractFileName(Path)), DiskLabel(std::string(Trim(diskLabel))),
      Memory(memory) {}

std::string TRequestFile::Prompt() const {
    // A label of " 3 " was trimmed to "3" and selects key 1.
    if (!DiskLabel.empty() && DiskLabel != "0")
        return LangFormatText(kRequestFileSection, "1",
                              "Вставьте дистрибутивную дискету № %s в дисковод (укажите A: или "
                              "B:) или укажите каталог, где находится файл %s",
                              {DiskLabel, Name});
    return LangFormatText(kRequestFileSection, "2", "Укажите каталог, где находится файл %s",
                          {Name});
}

std::string TRequestFile::InitialDirectory() const {
    if (!Memory.Directory.empty())
        return Memory.Directory;
    return ExtractFileDir(Path);
}

std::optional<std::string> TRequestFile::Accept(std::string_view dir, std::string& refusal) const {
    const std::string folder(Trim(dir));
    // With an empty folder the bare name is built only for the refusal text.
    const std::string file = folder.empty() ? Name : IncludeTrailingBackslash(folder) + Name;
    if (folder.empty() || !FileExists(file)) {
        refusal = LangFormatMessage(kRuntimeMessages, 67, "Файл#160%s#160не#160найден", {file});
        return std::nullopt;
    }
    // Accept is const but may still write here, because Memory is a reference. It changes only
    // when the file was found.
    Memory.Directory = folder;
    return file;
}

} // namespace orv
