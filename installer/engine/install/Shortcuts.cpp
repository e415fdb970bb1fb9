/*
 * Creates the program's shortcuts from ShortcutItems and removes them. A name that contains a
 * backslash goes either into a subfolder of TargetGroup or, when WindowsFacts reports Windows 8,
 * into a group of its own. RemoveShortcut deletes both possible places, so a shortcut made under
 * either rule is removed. CreateShortcuts handles each item in turn: it removes a renamed
 * shortcut's old one first, then creates the new one. Any failure is reported as an error message,
 * and the remaining items are still handled.
 */
#include "foundation/files/ShTools.h"
#include "foundation/processes/WinTools.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"

namespace orv {

namespace {

struct TShortcutPlace {
    std::string Group;
    std::string Name;
};

// On Windows 8 a shortcut in a subfolder of the group goes into a group of
// its own, named after the group and the subfolder.
std::optional<TShortcutPlace> Windows8Place(const std::string& group, const std::string& name) {
    const std::size_t slash = name.find('\\');
    if (!WindowsFacts().Windows8 || slash == std::string::npos)
        return std::nullopt;
    // Only the first backslash splits: group "G" with name "A\B\C" gives group "G_A" and name
    // "B\C".
    return TShortcutPlace{group + "_" + name.substr(0, slash), name.substr(slash + 1)};
}

} // namespace

void TOrvSetup::RemoveShortcut(const std::string& name) {
    DeleteProgramShortcut(TargetGroup, name);
    if (const auto place = Windows8Place(TargetGroup, name))
        DeleteProgramShortcut(place->Group, place->Name);
}

void TOrvSetup::CreateShortcuts() {
    for (std::size_t i = 0; i < ShortcutItems.Count(); ++i) {
        const TProgramLstFileItem& item = ShortcutItems.Item(i);
        const std::string name = item.ShortcutName();
        try {
            const TProgramLstFileItem* old = item.OldItem;
            if (old != nullptr && !old->ShortcutName().empty() && old->ShortcutName() != name) {
                bool stillUsed = false;
                for (std::size_t j = 0; j < ShortcutItems.Count() && name.empty(); ++j)
                    stillUsed =
                        stillUsed || ShortcutItems.Item(j).ShortcutName() == old->ShortcutName();
                if (!stillUsed)
                    RemoveShortcut(old->ShortcutName());
            }
            if (name.empty())
                continue;
            TShortcutPlace place{TargetGroup, name};
            if (const auto own = Windows8Place(TargetGroup, name)) {
                // A copy left in the subfolder of the main group is deleted before the shortcut is
                // created in its own group.
                DeleteProgramShortcut(TargetGroup, name);
                place = *own;
            }
            // A failed creation becomes an exception, so the handler below reports it like any
            // other error for this item.
            if (!CreateProgramShortcut(place.Group, place.Name, item.TargetPath,
                                       item.Value("Params")))
                throw EOrvError(item.TargetPath);
        } catch (const std::exception& e) {
            ReportMessage(kMessageError, RuntimeText(129, "Ошибка создания ярлыка \"%s\": %s",
                                                     {name, std::string(e.what())}));
        }
    }
}

} // namespace orv
