#include "installer/engine/backup/RenewChain.h"

#include "installer/engine/backup/VersionCode.h"

#include <limits>

namespace orv {

TProgramVersionRenewFiles::TProgramVersionRenewFiles(const TFileList& listing) {
    for (const auto& [name, item] : listing) {
        const auto versions = ReadBackupName(name);
        if (!versions)
            continue;
        ByFromVersion[versions->From].push_back(name);
        ToVersions.insert(versions->To);
    }
}

void TProgramRenewChain::Update() {
    From = Items.empty() ? std::string() : ReadBackupName(Items.front().first)->From;
    To = Items.empty() ? std::string() : ReadBackupName(Items.back().first)->To;
}

void TProgramRenewChain::Add(const std::string& name, const TFileItem& item) {
    Items.emplace_back(name, item);
    Update();
}

void TProgramRenewChain::Append(const TProgramRenewChain& other) {
    Items.insert(Items.end(), other.Items.begin(), other.Items.end());
    Update();
}

namespace {

// The depth-first search with bounding for one start version. Chains found
// for greater start versions are reused whole. A version reached again
// below the first level with a path no shorter than before cannot improve
// the best chain, so it is not searched again: that keeps the search
// polynomial where a plain depth-first search is exponential; so does
// remembering the versions from which nothing leads up to the target.
class TChainSearch {
public:
    TChainSearch(const TFileList& listing, const TProgramVersionRenewFiles& files,
                 const std::map<std::string, TProgramRenewChain>& stored, std::string current)
        : Listing(listing), Files(files), Stored(stored), Current(std::move(current)) {}

    std::unique_ptr<TProgramRenewChain> Best(const std::string& start) {
        Search(start, 0);
        if (BestCost == kNone)
            return nullptr;
        return std::make_unique<TProgramRenewChain>(BestPath);
    }

private:
    static constexpr int kNone = std::numeric_limits<int>::max();

    void Search(const std::string& from, int level) {
        if (level > 0 && Dead.contains(from))
            return;
        if (level > 0) {
            auto [entry, added] = Entered.try_emplace(from, Path.Cost());
            if (!added && entry->second <= Path.Cost())
                return;
            entry->second = Path.Cost();
        }
        const auto names = Files.ByFromVersion.find(from);
        if (names == Files.ByFromVersion.end())
            return;
        for (auto name = names->second.rbegin(); name != names->second.rend(); ++name) {
            const auto versions = ReadBackupName(*name);
            if (!versions || versions->To > Current || (level > 0 && versions->To < from))
                continue;
            if (Path.Cost() + 1 >= BestCost)
                continue;
            TProgramRenewChain extended = Path;
            extended.Add(*name, Listing.at(*name));
            const std::string& to = versions->To;
            if (to == Current) {
                BestPath = extended;
                BestCost = extended.Cost();
                continue;
            }
            const auto stored = Stored.find(to);
            if (stored != Stored.end()) {
                if (extended.Cost() + stored->second.Cost() < BestCost) {
                    BestPath = extended;
                    BestPath.Append(stored->second);
                    BestCost = BestPath.Cost();
                }
                continue;
            }
            std::swap(Path, extended);
            Search(to, level + 1);
            std::swap(Path, extended);
        }
        // Nothing was cut short by a bound while no chain was known: no
        // chain goes up from here at all.
        if (level > 0 && BestCost == kNone)
            Dead.insert(from);
    }

    const TFileList& Listing;
    const TProgramVersionRenewFiles& Files;
    const std::map<std::string, TProgramRenewChain>& Stored;
    const std::string Current;
    TProgramRenewChain Path;
    TProgramRenewChain BestPath;
    int BestCost = kNone;
    std::map<std::string, int> Entered;
    std::set<std::string> Dead; // versions from which no chain goes up to Current
};

} // namespace

std::unique_ptr<TProgramRenewChain>
FindRestoreChain(std::string_view from, std::string_view current, const TFileList& listing) {
    const std::string start = VersionComparisonForm(from);
    const std::string target = VersionComparisonForm(current);
    if (start.empty() || target.empty() || start == target)
        return nullptr;
    const TProgramVersionRenewFiles files(listing);
    if (files.ToVersions.empty() || target > *files.ToVersions.rbegin())
        return nullptr;
    std::map<std::string, TProgramRenewChain> stored;
    if (start > target)
        return TChainSearch(listing, files, stored, target).Best(start);
    for (auto key = files.ByFromVersion.lower_bound(target); key != files.ByFromVersion.begin();) {
        --key;
        if (key->first < start)
            break;
        auto chain = TChainSearch(listing, files, stored, target).Best(key->first);
        if (key->first == start)
            return chain;
        if (chain)
            stored.emplace(key->first, *chain);
    }
    return nullptr;
}

} // namespace orv
