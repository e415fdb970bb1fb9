/*
 * Keeps the automatic-mode log's lines in memory and writes section "COMMON" only on Flush, each
 * time as the whole set of kept lines plus "Complete".
 */
#include "installer/app/runner/AutomaticLog.h"

#include "platform/registry/PrivateProfile.h"

namespace orv {

namespace {
constexpr std::string_view kSection = "COMMON";
}

TAutomaticLog::TAutomaticLog(std::string fileName) : File(std::move(fileName)) {
    // Erases whatever an earlier run left in the section before the first line is kept.
    Clear();
}

void TAutomaticLog::Clear() {
    Values.clear();
    Complete.clear();
    Pending = false;
    EraseProfileSection(File, kSection);
}

void TAutomaticLog::AddLine(const std::string& line) {
    // The key is the count before insertion, so the keys run "0", "1", "2" without gaps until
    // Clear.
    Values.emplace_back(std::to_string(Values.size()), line);
    Pending = true;
}

void TAutomaticLog::WriteComplete(bool success) {
    Complete = success ? "1" : "2";
    Pending = true;
    Flush();
}

void TAutomaticLog::Flush() {
    if (!Pending)
        return;
    // A copy, so that "Complete" goes last in the written section without entering Values, where
    // later lines would follow it.
    std::vector<std::pair<std::string, std::string>> section = Values;
    if (!Complete.empty())
        section.emplace_back("Complete", Complete);
    WriteProfileSection(File, kSection, section);
    // Cleared only after the write returns, so a raising write leaves the lines pending for the
    // next Flush.
    Pending = false;
}

} // namespace orv
