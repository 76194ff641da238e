#include "MRV_Model.h"

#include <algorithm>
#include <compare>

// Point identifiers of a numbered series: for each prefix the highest trailing number seen, and the one after it.

namespace MRV {
namespace {

/// The prefix and the trailing digits; no digits for an identifier that doesn't end in one.
IdGenEntry SplitId(const StringC& id) {
    const std::wstring& text = id.GetWide();
    const std::size_t digits = text.find_last_not_of(L"0123456789") + 1; // npos + 1 is 0
    return {std::wstring(text.substr(0, digits)), std::wstring(text.substr(digits))};
}

/// Compares two digit texts by their value, of any length.
std::strong_ordering CompareNumbers(const StringC& a, const StringC& b) {
    const auto significant = [](const std::wstring& digits) {
        const std::size_t first = digits.find_first_not_of(L'0');
        return first == std::wstring::npos ? std::wstring() : digits.substr(first);
    };
    const std::wstring left = significant(a.GetWide());
    const std::wstring right = significant(b.GetWide());
    if (left.size() != right.size()) {
        return left.size() <=> right.size();
    }
    return left <=> right;
}

/// P099 gives P100, T9 gives T10.
StringC Next(const IdGenEntry& entry) {
    std::wstring number = entry.Number.GetWide();
    for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
        if (*digit != L'9') {
            ++*digit;
            return entry.Prefix + StringC(number);
        }
        *digit = L'0';
    }
    return entry.Prefix + StringC(L"1") + StringC(number);
}

} // namespace

void SetsModelC::FsIdList_Add(StringC id) {
    if (!FsIdList_IfMeasured(id)) {
        FsIdList.push_back(std::move(id));
    }
}

void SetsModelC::FsIdList_Delete(const StringC& id) { std::erase(FsIdList, id); }

bool SetsModelC::FsIdList_IfMeasured(const StringC& id) const {
    return std::ranges::find(FsIdList, id) != FsIdList.end();
}

void SetsModelC::MyIdGenerator_Add(const StringC& id) {
    IdGenEntry split = SplitId(id);
    if (split.Number.IsEmpty()) {
        return;
    }
    const auto series = std::ranges::find(IdGenerator, split.Prefix, &IdGenEntry::Prefix);
    if (series == IdGenerator.end()) {
        IdGenerator.push_back(std::move(split));
    } else if (split.Number.GetWide().size() > series->Number.GetWide().size() ||
               std::is_gt(CompareNumbers(split.Number, series->Number))) {
        // A wider number starts a wider series (P012 after P12), whatever its value; a narrower one replaces the
        // stored number only when it counts higher (99 doesn't follow 100).
        series->Number = std::move(split.Number);
    }
}

bool SetsModelC::MyIdGenerator_GetLast(unsigned short index, StringC& id) const {
    if (index >= IdGenerator.size()) {
        return false;
    }
    id = IdGenerator[index].Prefix + IdGenerator[index].Number;
    return true;
}

bool SetsModelC::MyIdGenerator_GetNext(unsigned short index, StringC& id) const {
    if (index >= IdGenerator.size()) {
        return false;
    }
    id = Next(IdGenerator[index]);
    return true;
}

StringC SetsModelC::MyIdGenerator_GetFirstFsId() const {
    const IdGenEntry station = SplitId(GetstrStationID());
    return station.Number.IsEmpty() ? StringC() : Next(station);
}

void SetsModelC::MyIdGenerator_AnalyzeJob() {
    InJob(OnDbError::Tell, [this](ODM::DbDatabaseC& database) {
        ForEachStation(database, ODM::DbApplicationSortCriterionC::OldestFirst,
                       [&](const ODM::DbApplicationRefC& station, DbMRVApplSettingAccessorC& settings) {
                           const auto targets = static_cast<unsigned short>(settings.GetForsightPtNum());
                           ForEachObservation(database, station, [&](const ObservationT& observation) {
                               const auto target = static_cast<unsigned short>(observation.result.GetForsightNo());
                               if (target > BackSightNo) {
                                   MyIdGenerator_Add(observation.pointId);
                                   FsIdList_Add(observation.pointId);
                               }
                               // The station's last fore sight has been seen.
                               return target == targets ? Walk::Stop : Walk::On;
                           });
                           return Walk::On;
                       });
    });
    bIdGenAnalyzed = true;
}

} // namespace MRV
