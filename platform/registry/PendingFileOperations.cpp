#include "platform/registry/PendingFileOperations.h"

#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"
#include "platform/objects/NamedMutex.h"
#include "platform/registry/Registry.h"
#include "platform/system/WinError.h"
#include "platform/text/Utf16.h"

#include <fstream>
#include <vector>

namespace orv {

namespace {

constexpr std::string_view kKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr std::string_view kValue = "PendingFileRenameOperations";
constexpr std::string_view kBootValue = "OrvPendingBootId";
constexpr std::string_view kLockName = "Global\\OrvPendingFileOperations";
// Ten seconds. On a timeout, recording raises access denied and carrying out returns having done
// nothing.
constexpr int kLockTimeoutMs = 10000;

// One program at a time records or carries out; a dead holder is no obstacle.
class TOperationsLock {
public:
    // A mutex that could not be opened counts as Failed, so the lock is simply not held.
    TOperationsLock() : Mutex(OpenMutex()) {
        const auto result = Mutex ? Mutex->Acquire(kLockTimeoutMs) : EAcquireResult::Failed;
        Held = result == EAcquireResult::Acquired || result == EAcquireResult::Abandoned;
    }
    // Releases only what was acquired, so a lock that timed out never releases another holder's
    // mutex.
    ~TOperationsLock() {
        if (Held) {
            Mutex->Release();
        }
    }
    TOperationsLock(const TOperationsLock&) = delete;
    TOperationsLock& operator=(const TOperationsLock&) = delete;

    bool IsHeld() const { return Held; }

private:
    // The error code and the existed flag are ignored; an empty result leaves Mutex empty.
    static std::optional<TNamedMutex> OpenMutex() {
        int error = 0;
        bool existed = false;
        return TNamedMutex::Create(kLockName, false, EObjectAccess::AllLocalUsers, error, existed);
    }

    std::optional<TNamedMutex> Mutex;
    bool Held = false;
};

// REG_MULTI_SZ: UTF-16LE strings, each ended by a zero, and a final zero.
std::vector<std::string> ParseMultiString(std::string_view bytes) {
    const std::u16string text = Utf16FromLittleEndian(bytes);
    std::vector<std::string> strings;
    std::size_t start = 0;
    // Each zero ends one string, and characters after the last zero are dropped. Example:
    // "a\0\0\0" yields zeros at 1, 2 and 3, so "a", "", "".
    for (std::size_t end = text.find(u'\0'); end != std::u16string::npos;
         end = text.find(u'\0', start)) {
        strings.push_back(Utf16ToUtf8(std::u16string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    // The list ends with an empty string of its own.
    if (!strings.empty() && strings.back().empty() && strings.size() % 2 == 1) {
        // A full list holds pairs, so an even count, and the final zero adds one more empty
        // string. The parity test removes only that extra one and keeps the empty target of a
        // delete: "a", "", "" becomes "a", "".
        strings.pop_back();
    }
    return strings;
}

// The inverse of ParseMultiString: {"a", ""} becomes "a\0\0\0", which parses back to {"a", ""}.
std::string MultiString(const std::vector<std::string>& strings) {
    std::u16string text;
    for (const auto& item : strings) {
        text += Utf8ToUtf16(item);
        text += u'\0';
    }
    text += u'\0';
    return Utf16ToLittleEndian(text);
}

// A missing value, or one of another type, counts as no operations.
std::vector<std::string> RecordedOperations() {
    const auto value = RegQueryValue(TRootKey::LocalMachine, kKey, kValue);
    if (!value || value->Type != kRegMultiSz) {
        return {};
    }
    return ParseMultiString(value->Data);
}

std::string_view WithoutPrefix(std::string_view path) {
    if (path.starts_with("!")) {
        path.remove_prefix(1);
    }
    if (path.starts_with("\\??\\")) {
        path.remove_prefix(4);
    }
    return path;
}

// An empty target means delete. Only EWinError is swallowed, so one failing pair does not stop the
// rest.
void CarryOut(std::string_view source, std::string_view target) {
    try {
        if (target.empty()) {
            if (DirectoryExists(source)) {
                RemoveDirectory(source);
            } else {
                DeleteFile(source);
            }
        } else {
            MoveFile(source, target, true);
        }
    } catch (const EWinError&) {
        // Windows drops an operation that cannot be done at boot.
    }
}

} // namespace

void MoveFileAtRestart(std::string_view source, std::string_view target) {
    TOperationsLock lock;
    if (!lock.IsHeld()) {
        throw EWinError(kErrorAccessDenied);
    }
    // Relative names would be resolved at the restart against another current directory.
    auto operations = RecordedOperations();
    operations.push_back("\\??\\" + FullWindowsPath(source));
    operations.push_back(target.empty() ? std::string() : "!\\??\\" + FullWindowsPath(target));
    RegSetValue(TRootKey::LocalMachine, kKey, kValue, {kRegMultiSz, MultiString(operations)});
    // The boot id is rewritten on every recording, so the whole list waits for the first boot
    // after the last recording.
    RegSetValue(TRootKey::LocalMachine, kKey, kBootValue, TRegValue::String(HostBootId()));
}

void CarryOutPendingFileOperations() {
    CarryOutPendingFileOperations(HostBootId());
}

// Nothing is done when there are no operations, when the current boot id is unknown (empty) or
// when it equals the recorded one. Operations with no recorded boot id do run. An odd last entry
// without a partner is skipped. Both values are deleted only after every pair has been tried.
void CarryOutPendingFileOperations(std::string_view currentBootId) {
    try {
        TOperationsLock lock;
        if (!lock.IsHeld()) {
            return;
        }
        const auto recordedBoot = RegQueryValue(TRootKey::LocalMachine, kKey, kBootValue);
        const auto operations = RecordedOperations();
        if (operations.empty() || currentBootId.empty() ||
            (recordedBoot && recordedBoot->Data == currentBootId)) {
            return;
        }
        for (std::size_t i = 0; i + 1 < operations.size(); i += 2) {
            CarryOut(WithoutPrefix(operations[i]), WithoutPrefix(operations[i + 1]));
        }
        RegDeleteValue(TRootKey::LocalMachine, kKey, kValue);
        RegDeleteValue(TRootKey::LocalMachine, kKey, kBootValue);
    } catch (const EWinError&) {
        // An unreadable hive waits for the user; the next start tries again.
    }
}

// Only the first line is read. When the file cannot be opened, getline fails and the empty id
// makes carrying out do nothing.
std::string HostBootId() {
    std::ifstream file("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(file, id);
    return id;
}

} // namespace orv
