/*
 * Window-independent checks and texts of the folder dialog. A drive root is recognised through
 * ExtractFileDir after trimming and removing the trailing backslash.
 */
#include "installer/app/dialogs/SelectDirectory.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "platform/text/TextTrim.h"

namespace orv {

bool IsDriveRoot(std::string_view dir) {
    const std::string folder = ExcludeTrailingBackslash(Trim(dir));
    // "C:\Temp" has the parent "C:", which differs from it, so it is not a root. "C:" is its own
    // parent.
    return !folder.empty() && ExtractFileDir(folder) == folder;
}

std::string DirectoryText(std::string_view dir) {
    const std::string folder = ExcludeTrailingBackslash(dir);
    return IsDriveRoot(folder) ? IncludeTrailingBackslash(folder) : folder;
}

std::optional<std::string> RefuseDirectory(std::string_view dir, bool allowRoot) {
    // With allowRoot the root check is skipped entirely.
    if (allowRoot || !IsDriveRoot(dir))
        return std::nullopt;
    return LangGetText(kSelectDirectorySection, "3",
                       "Корневой каталог диска не может быть выбран.");
}

std::string FileListHint(bool shown) {
    return shown ? LangGetText(kSelectDirectorySection, "2", "Скрыть \"Список файлов\"")
                 : LangGetText(kSelectDirectorySection, "1", "Показать \"Список файлов\"");
}

bool FileListStartsShown(std::string_view mask) {
    // Only the exact "*.*" counts; "*" starts the list hidden.
    return mask == "*.*";
}

} // namespace orv
