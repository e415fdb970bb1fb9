#pragma once

#include "foundation/text/FormatSettings.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// The drive list of the main window: one entry per fixed and network drive
// of the machine, first its root path ("C:\"), once the free space is known
// "C: (1 234 МБ)". The free-space computation runs on a worker thread while
// the window reads the list, so every access takes the list's lock, and the
// computation itself runs at most once at a time.
namespace orv {

enum class TDriveImage { Fixed = 0, Network = 1 };

struct TDriveListEntry {
    std::string Text;  // the root path, or the drive with its free space
    std::string Value; // "C:"
    TDriveImage Image = TDriveImage::Fixed;
};

class TDriveList {
public:
    // Empties the list and lists the fixed and network drives A..Z.
    void Fill();
    std::vector<TDriveListEntry> Entries() const;
    // Whether the first entry still is a bare root path ("C:\"): dropping the
    // list down then computes the free space again.
    bool FirstEntryIsBareRoot() const;

    // Asks the free space of every entry; an entry whose query fails keeps
    // its text. Returns false at once when a computation is running already.
    bool ComputeFreeSpace();
    bool Computing() const { return Busy.load(); }

private:
    mutable std::mutex Lock;
    std::vector<TDriveListEntry> List;
    std::atomic<bool> Busy{false};
};

// "C: (1 234 МБ)": the mebibytes with the thousands separator.
std::string FreeSpaceText(const std::string& drive, unsigned long long freeBytes,
                          const TFormatSettings& settings);

} // namespace orv
