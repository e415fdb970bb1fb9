#pragma once

#include "installer/engine/backup/FileList.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Chains of backup archives that lead from an installed version back to an
// earlier one.
namespace orv {

// The backup names of a listing by the version they start at (comparison
// form), each in listing order, and every version they lead to.
class TProgramVersionRenewFiles {
public:
    explicit TProgramVersionRenewFiles(const TFileList& listing);

    std::map<std::string, std::vector<std::string>> ByFromVersion;
    std::set<std::string> ToVersions;
};

// Backup names, each with its listing entry, in the order they were made:
// the first leads from FromVersion, the last to ToVersion.
class TProgramRenewChain {
public:
    void Add(const std::string& name, const TFileItem& item);
    void Append(const TProgramRenewChain& other);

    const std::vector<std::pair<std::string, TFileItem>>& Names() const { return Items; }
    std::size_t Count() const { return Items.size(); }
    const std::string& FromVersion() const { return From; }
    const std::string& ToVersion() const { return To; }
    // Each archive costs 1.
    int Cost() const { return static_cast<int>(Items.size()); }

private:
    void Update();

    std::vector<std::pair<std::string, TFileItem>> Items;
    std::string From;
    std::string To;
};

// The shortest chain of archives of the listing from version `from` to
// `current` (versions as "6.02" or as codes); nothing when there is none.
// Among equally short chains the first found wins, trying each version's
// archives from the last listed to the first.
std::unique_ptr<TProgramRenewChain>
FindRestoreChain(std::string_view from, std::string_view current, const TFileList& listing);

} // namespace orv
