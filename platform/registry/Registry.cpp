/*
 * Emulates the registry with two hive files in the emulated root: machine keys live in system.reg,
 * where ClassesRoot sits under "Software\Classes\", and current-user keys live in user.reg. Every
 * read loads and parses the whole hive without a lock, using a seeded default tree when the file
 * does not exist. Every change reparses the current text under a lock file through
 * UpdateFileLocked, applies one change and writes the hive back only when the change reports a
 * difference or the file did not exist yet. Each caller's key is joined to the root's prefix
 * before lookup.
 */
#include "platform/registry/Registry.h"

#include "platform/files/AtomicFile.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/shell/ShellFolders.h"
#include "platform/system/WinError.h"
#include "platform/text/Utf8.h"

#include <algorithm>

namespace orv {

namespace {

// Machine selects the machine seed and the default permissions; a user hive gets owner-only
// permissions.
struct THive {
    std::filesystem::path File;
    std::string Prefix; // key path of the root inside the hive
    bool Machine;
};

constexpr const char* kMachineHive = "system.reg";
constexpr const char* kUserHive = "user.reg";

// CurrentUser, and any value not listed, falls through to the user hive.
THive HiveOf(TRootKey root, const std::filesystem::path& dir) {
    switch (root) {
    case TRootKey::ClassesRoot:
        return {dir / kMachineHive, "Software\\Classes\\", true};
    case TRootKey::LocalMachine:
        return {dir / kMachineHive, "", true};
    case TRootKey::CurrentUser:
        break;
    }
    return {dir / kUserHive, "", false};
}

THive HiveOf(TRootKey root) {
    return HiveOf(root, EmulatedRoot());
}

// The tree a missing hive stands for. Both hives get Software\Classes; only the machine hive gets
// the two folder values. It is rebuilt on each load of a missing file, so reads see it before any
// write.
TRegKey Seed(bool machine) {
    TRegKey root;
    root.Create("Software\\Classes");
    if (machine) {
        TRegKey& version = root.Create("Software\\Microsoft\\Windows\\CurrentVersion");
        version.SetValue("ProgramFilesDir",
                         TRegValue::String(SpecialFolderPath(TSpecialFolder::ProgramFiles)));
        version.SetValue("CommonFilesDir",
                         TRegValue::String(SpecialFolderPath(TSpecialFolder::CommonFiles)));
    }
    return root;
}

TRegKey Load(const THive& hive) {
    const std::optional<std::string> text = ReadWholeFile(hive.File);
    return text ? ParseHive(*text, hive.File) : Seed(hive.Machine);
}

// The user's hive holds the user's secrets (the scrambled mail password of
// the letters), so it is readable by its owner only.
constexpr unsigned kUserHivePermissions = 0600;

// Runs `change` on the hive under its lock; the hive is written only when
// `change` says it changed something.
template <typename Change> void Update(const THive& hive, Change change) {
    // The lock is a separate file beside the hive, such as "system.reg.lock".
    std::filesystem::path lock = hive.File;
    lock += ".lock";
    UpdateFileLocked(
        hive.File,
        [&](const std::optional<std::string>& old) -> std::optional<std::string> {
            TRegKey root = old ? ParseHive(*old, hive.File) : Seed(hive.Machine);
            // Without an old file, the seed is written even when change did nothing;
            // CreateMissingHives relies on this.
            if (!change(root) && old)
                return std::nullopt;
            return HiveText(root);
        },
        lock, hive.Machine ? std::nullopt : std::optional<unsigned>(kUserHivePermissions));
}

// ClassesRoot with "Foo" gives "Software\Classes\Foo". Other roots use the key unchanged.
std::string FullKey(const THive& hive, std::string_view key) {
    return hive.Prefix + std::string(key);
}

// A missing key raises file-not-found for the enumerating and info calls.
const TRegKey& ExistingKey(const TRegKey& root, const std::string& path) {
    const TRegKey* key = root.Find(path);
    if (!key)
        throw EWinError(kErrorFileNotFound);
    return *key;
}

// Rejects any byte below 0x20. The unsigned cast lets UTF-8 bytes of 0x80 and above pass.
void CheckNames(std::string_view key) {
    for (const char ch : key)
        if (static_cast<unsigned char>(ch) < 0x20)
            throw EWinError(kErrorInvalidParameter);
}

} // namespace

bool RegKeyExists(TRootKey root, std::string_view key) {
    const THive hive = HiveOf(root);
    return Load(hive).Find(FullKey(hive, key)) != nullptr;
}

// An existing key reports no change, so the hive is not rewritten.
void RegCreateKey(TRootKey root, std::string_view key) {
    CheckNames(key);
    const THive hive = HiveOf(root);
    Update(hive, [&](TRegKey& tree) {
        const std::string path = FullKey(hive, key);
        if (tree.Find(path))
            return false;
        tree.Create(path);
        return true;
    });
}

// Raises access denied when RegKeyNames yields nothing for the key, before the hive is touched.
// removed carries Remove's result out of the update, and false leaves the hive unwritten.
bool RegDeleteKey(TRootKey root, std::string_view key) {
    const THive hive = HiveOf(root);
    if (RegKeyNames(key).empty())
        throw EWinError(kErrorAccessDenied);
    bool removed = false;
    Update(hive, [&](TRegKey& tree) { return removed = tree.Remove(FullKey(hive, key)); });
    return removed;
}

// A missing key or value gives nullopt rather than raising. A copy is returned because the tree is
// local.
std::optional<TRegValue> RegQueryValue(TRootKey root, std::string_view key, std::string_view name) {
    const THive hive = HiveOf(root);
    const TRegKey tree = Load(hive);
    const TRegKey* found = tree.Find(FullKey(hive, key));
    if (!found)
        return std::nullopt;
    const TRegValue* value = found->Value(name);
    return value ? std::optional<TRegValue>(*value) : std::nullopt;
}

// Create makes every missing key along the path. An equal existing value skips the write. Only the
// key path is checked, not the value name.
void RegSetValue(TRootKey root, std::string_view key, std::string_view name,
                 const TRegValue& value) {
    CheckNames(key);
    const THive hive = HiveOf(root);
    Update(hive, [&](TRegKey& tree) {
        TRegKey& target = tree.Create(FullKey(hive, key));
        const TRegValue* old = target.Value(name);
        if (old && *old == value)
            return false;
        target.SetValue(name, value);
        return true;
    });
}

// A missing key or value returns false without raising or writing.
bool RegDeleteValue(TRootKey root, std::string_view key, std::string_view name) {
    const THive hive = HiveOf(root);
    bool removed = false;
    Update(hive, [&](TRegKey& tree) {
        TRegKey* target = tree.Find(FullKey(hive, key));
        return removed = target && target->RemoveValue(name);
    });
    return removed;
}

// Names come from each subkey's own Name, not from the map key, in the map's order.
std::vector<std::string> RegEnumKeys(TRootKey root, std::string_view key) {
    const THive hive = HiveOf(root);
    const TRegKey tree = Load(hive);
    std::vector<std::string> names;
    for (const auto& [name, subkey] : ExistingKey(tree, FullKey(hive, key)).Subkeys)
        names.push_back(subkey->Name);
    return names;
}

std::vector<std::string> RegEnumValues(TRootKey root, std::string_view key) {
    const THive hive = HiveOf(root);
    const TRegKey tree = Load(hive);
    std::vector<std::string> names;
    for (const auto& [name, value] : ExistingKey(tree, FullKey(hive, key)).Values)
        names.push_back(name);
    return names;
}

// Name lengths are in Utf8Length units, and the value length is in bytes of Data. A key with no
// subkeys or values leaves every field at zero.
TRegKeyInfo RegQueryInfoKey(TRootKey root, std::string_view key) {
    const THive hive = HiveOf(root);
    const TRegKey tree = Load(hive);
    const TRegKey& found = ExistingKey(tree, FullKey(hive, key));
    TRegKeyInfo info;
    info.SubKeys = found.Subkeys.size();
    info.Values = found.Values.size();
    for (const auto& [name, subkey] : found.Subkeys)
        info.MaxSubKeyLength = std::max(info.MaxSubKeyLength, Utf8Length(subkey->Name));
    for (const auto& [name, value] : found.Values) {
        info.MaxValueNameLength = std::max(info.MaxValueNameLength, Utf8Length(name));
        info.MaxValueLength = std::max(info.MaxValueLength, value.Data.size());
    }
    return info;
}

// ClassesRoot shares system.reg, so two roots cover both files. The no-op change still writes the
// seeded hive, because the file did not exist.
void CreateMissingHives(const std::filesystem::path& root) {
    for (const TRootKey key : {TRootKey::LocalMachine, TRootKey::CurrentUser}) {
        const THive hive = HiveOf(key, root);
        if (!std::filesystem::exists(hive.File))
            Update(hive, [](TRegKey&) { return false; });
    }
}

} // namespace orv
