/*
 * Keeps the drive list that the window and a worker thread share. Fill rebuilds the entries from
 * the logical-drive mask, ComputeFreeSpace rewrites each entry's text with its free space, and
 * Entries and FirstEntryIsBareRoot read under the lock. The Busy flag admits one computation at a
 * time, and TBusyGuard clears it even when the loop throws.
 */
#include "installer/app/mainform/DriveList.h"

#include "foundation/text/NumberFormat.h"
#include "platform/machine/Drives.h"
#include "platform/system/WinError.h"

namespace orv {

namespace {

// Clears the busy flag however the computation ends.
class TBusyGuard {
public:
    explicit TBusyGuard(std::atomic<bool>& flag) : Flag(flag) {}
    ~TBusyGuard() { Flag.store(false); }
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
    std::atomic<bool>& Flag;
};

} // namespace

std::string FreeSpaceText(const std::string& drive, unsigned long long freeBytes,
                          const TFormatSettings& settings) {
    // Integer division truncates to whole mebibytes: 1073741823 bytes gives 1023.
    const unsigned long long mebibytes = freeBytes / 1024 / 1024;
    return drive + " (" +
           FormatFloat(TNumberPicture{true, 1, 0, 0}, static_cast<long double>(mebibytes),
                       settings) +
           " МБ)";
}

void TDriveList::Fill() {
    std::vector<TDriveListEntry> drives;
    const std::uint32_t mask = LogicalDrives();
    // Bit 0 of the mask is A and bit 25 is Z: mask 0x4 lists only C.
    for (int index = 0; index < 26; ++index) {
        if ((mask & (1u << index)) == 0)
            continue;
        const std::string value{static_cast<char>('A' + index), ':'};
        const TDriveType type = DriveType(value + "\\");
        if (type != TDriveType::Fixed && type != TDriveType::Remote)
            continue;
        // The text starts as the three-character root "C:\", which FirstEntryIsBareRoot tests for.
        drives.push_back({value + "\\", value,
                          type == TDriveType::Remote ? TDriveImage::Network : TDriveImage::Fixed});
    }
    // The new list is built without the lock and swapped in under it, so readers never see a
    // partly built list.
    const std::lock_guard guard(Lock);
    List = std::move(drives);
}

std::vector<TDriveListEntry> TDriveList::Entries() const {
    const std::lock_guard guard(Lock);
    return List;
}

bool TDriveList::FirstEntryIsBareRoot() const {
    const std::lock_guard guard(Lock);
    // Only the first entry is checked. A computed text such as "C: (12 МБ)" is longer than three
    // characters.
    return !List.empty() && List.front().Text.size() == 3;
}

bool TDriveList::ComputeFreeSpace() {
    // exchange sets the flag and returns its old value, so true means another computation holds
    // it.
    if (Busy.exchange(true))
        return false;
    const TBusyGuard busy(Busy);
    const TFormatSettings settings = TFormatSettings::FromEnvironment();
    // The queries run without the lock: a network drive may take its time.
    for (const TDriveListEntry& entry : Entries()) {
        std::string text;
        try {
            text = FreeSpaceText(entry.Value, DiskFreeSpace(entry.Value + "\\").FreeForCaller,
                                 settings);
        } catch (const EWinError&) {
            // A failed query leaves that entry's text as it was.
            continue;
        }
        const std::lock_guard guard(Lock);
        // Entries are matched by Value, because Fill may have replaced the list meanwhile. An
        // entry that is no longer there gets nothing.
        for (TDriveListEntry& shown : List)
            if (shown.Value == entry.Value)
                shown.Text = text;
    }
    return true;
}

} // namespace orv
