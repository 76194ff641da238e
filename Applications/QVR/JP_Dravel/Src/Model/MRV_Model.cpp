/*
 * Holds the state of a running observation: points and sets in two lists, each with a 16-bit
 * cursor, beside separate rows of readings. Callers place a cursor first, and the field accessors
 * then act on the entry under it, so what they read or write depends on the last move. The Add
 * methods put the cursor on the new entry, and the Clear methods put it at 0. The accessors reach
 * their entry through CurrentPoint or CurrentSet, which check the cursor; when it is out of range,
 * a read gives a default and a write is dropped.
 */
#include "MRV_Model.h"

#include <cmath>

namespace MRV {
namespace {

/// The cursor on the last entry; on an empty list 65535, as a cursor of 16 bits has it.
template <class List>
unsigned short LastOf(const List& list) {
    return static_cast<unsigned short>(list.size() - 1);
}

template <class List>
bool IsAtLast(const List& list, unsigned short cursor) {
    // An empty list counts as at its end whatever the cursor holds, so a loop that runs until the
    // end stops at once and Advance leaves the cursor alone.
    return list.empty() || cursor == LastOf(list);
}

/// The entry under the cursor; none, with an assertion report, when the cursor is beyond the list.
template <class List>
auto* EntryAt(List& list, unsigned short cursor, const char* expression, UTL::SourceT where) {
    return Verify(cursor < list.size(), expression, where) ? &list[cursor] : nullptr;
}

} // namespace

SetsModelDataC::~SetsModelDataC() = default;

SetsModelC::SetsModelC(ConfigModelC* poConfigModel) : m_Config(poConfigModel), m_Data(new SetsModelDataC) {
    if (poConfigModel == nullptr) {
        AssertionFailed("0 != poConfigModel");
        // Every accessor reads the configuration: a model of its own keeps the observation going.
        m_Config = new ConfigModelC;
    }
}

SetsModelC::~SetsModelC() = default;

// Copies the contents of the data object, so each model keeps an object of its own and later
// changes to one don't show in the other. The configuration stays the one given at construction.
SetsModelC& SetsModelC::operator=(const SetsModelC& other) {
    if (this != &other) {
        *m_Data = *other.m_Data;
    }
    return *this;
}

// Returns the observation to its starting state. The resets to the front pass false because the
// lists are empty by then: true would leave the cursors at 65535. Of the separate lists only Rows
// is emptied; the others wait for clear_all_vec.
void SetsModelC::ResetModelData() {
    vecPoints_Clear();
    vecSets_Clear();
    SetMeasuredSetNb(0);
    SetFirstHalfSet(true);
    vecPoints_Reset(false);
    vecSets_Reset(false);
    SetAllDistFlag(true);
    SetTwoshotsflag(true);
    SetExitMeasFlag(false);
    SetZltError(false);
    SetOrientAngle(0.0);
    SetCurrentOrientVAngle(0.0);
    SetCurrentOrientAngle(0.0);
    SetHalfSetNo(0);
    SetRLSetNo(0);
    SetRemeasNum(0);
    SetRemeasureFlag(false);
    SetPressDistFlag(false);
    SetRemeasInvalidFlag(true);
    SetDistMeas(DistMeasureT::Sets);
    Rows.clear();
}

// Leaves vecPoints, vecSets and their cursors as they are; ResetModelData clears those.
void SetsModelC::clear_all_vec() {
    DravelPoints.clear();
    Rows.clear();
    FsIdList.clear();
    IdGenerator.clear();
    FsRows.clear();
    Blocks.clear();
    CtrlPoints.clear();
}

// A new set starts with all its include flags on, and the cursor moves to it, so the setters that
// follow act on this set.
void SetsModelC::vecSets_Add() {
    m_Data->vecSets.push_back({true, true, true});
    vecSets_Reset(true);
}

void SetsModelC::vecSets_Clear() {
    m_Data->vecSets.clear();
    m_Data->vecSetsPos = 0;
}

void SetsModelC::vecPoints_Add() {
    m_Data->vecPoints.emplace_back();
    vecPoints_Reset(true);
}

// An index equal to the size appends; one outside 0 to size is reported and changes nothing. The
// cursor keeps its number: with it at 1, an insertion at 0 leaves it on the point that was at 0
// before. Fields other than the three given keep their defaults.
void SetsModelC::vecPoints_Insert(int index, StringC id, double hr, StringC reflectorName) {
    auto& points = m_Data->vecPoints;
    if (!Verify(index >= 0 && static_cast<std::size_t>(index) <= points.size(),
                "index >= 0 && index <= vecPoints.size()")) {
        return;
    }
    PointInfo point;
    point.Id = std::move(id);
    point.Hr = hr;
    point.ReflectorName = std::move(reflectorName);
    points.insert(points.begin() + index, std::move(point));
}

void SetsModelC::vecPoints_Delete() {
    auto& points = m_Data->vecPoints;
    unsigned short& cursor = m_Data->vecPointsPos;
    if (points.empty()) {
        return;
    }
    if (Verify(cursor < points.size(), "nPos < vecPoints.size()")) {
        points.erase(points.begin() + cursor);
    }
    // Steps back to the point before the erased one: of three points with the cursor at 2, two
    // remain and it becomes 1. At 0 it stays, now on the following point. The upper bound brings a
    // cursor that was beyond the list back to the last point.
    cursor = cursor > 0 ? static_cast<unsigned short>(std::min<std::size_t>(cursor - 1U, points.size() - 1)) : 0;
    // With the last point gone, size() - 1 wraps to a huge number and bounds nothing, so the
    // cursor is set here.
    if (points.empty()) {
        cursor = 0;
    }
}

void SetsModelC::vecPoints_Clear() {
    m_Data->vecPoints.clear();
    m_Data->vecPointsPos = 0;
}

// Removes every row of this set number. The remaining rows keep their numbers, so a gap stays, and
// vecSets is not touched.
void SetsModelC::DeleteVecSetsData(int nSet) {
    std::erase_if(Rows, [nSet](const MeasDataInfo& row) { return row.SetNumber == nSet; });
}

// The sign is dropped: -12.5 is kept as 12.5.
void SetsModelC::SetManualDist(double value) { m_Data->ManualDist = std::fabs(value); }

// Cursors. Reset(true) on an empty list leaves 65535, as a cursor of 16 bits does: the field accessors refuse it.

void SetsModelC::vecSets_Reset(bool toEnd) { m_Data->vecSetsPos = toEnd ? LastOf(m_Data->vecSets) : 0; }

bool SetsModelC::vecSets_IsAtEnd() const { return IsAtLast(m_Data->vecSets, m_Data->vecSetsPos); }

void SetsModelC::vecSets_Advance() {
    if (!vecSets_IsAtEnd()) {
        ++m_Data->vecSetsPos;
    }
}

void SetsModelC::vecPoints_Reset(bool toEnd) { m_Data->vecPointsPos = toEnd ? LastOf(m_Data->vecPoints) : 0; }

bool SetsModelC::vecPoints_IsAtEnd() const { return IsAtLast(m_Data->vecPoints, m_Data->vecPointsPos); }

void SetsModelC::vecPoints_Advance() {
    if (!vecPoints_IsAtEnd()) {
        ++m_Data->vecPointsPos;
    }
}

void SetsModelC::vecPoints_StepBack() {
    // Without this check a cursor at 0 would wrap to 65535.
    if (!vecPoints_IsAtBegin()) {
        --m_Data->vecPointsPos;
    }
}

// Counts from 1. With three points, 2 gives cursor 1, and 9 gives the last, 2. 0 wraps to 65535
// and so also ends on the last.
void SetsModelC::vecPoints_Move(short n) {
    const auto position = static_cast<unsigned short>(n - 1);
    m_Data->vecPointsPos = position < vecPoints_size() ? position : LastOf(m_Data->vecPoints);
}

PointInfo* SetsModelC::CurrentPoint(const char* expression, UTL::SourceT where) {
    return EntryAt(m_Data->vecPoints, m_Data->vecPointsPos, expression, where);
}

const PointInfo* SetsModelC::CurrentPoint(const char* expression, UTL::SourceT where) const {
    // The cast only shares the lookup: the other overload modifies nothing, and its result becomes
    // const again here.
    return const_cast<SetsModelC*>(this)->CurrentPoint(expression, where);
}

SetInfo* SetsModelC::CurrentSet(const char* expression, UTL::SourceT where) {
    return EntryAt(m_Data->vecSets, m_Data->vecSetsPos, expression, where);
}

const SetInfo* SetsModelC::CurrentSet(const char* expression, UTL::SourceT where) const {
    return const_cast<SetsModelC*>(this)->CurrentSet(expression, where);
}

namespace {

constexpr const char* PointInRange = "nPos < vecPoints.size()";
constexpr const char* SetInRange = "nPos < vecSets.size()";

// Without an entry the value comes from a freshly made Entry, so callers get the field's default
// and can't tell it from a stored one, except by the assertion report.
template <class Entry, class Field>
Field Read(const Entry* entry, Field Entry::*field) {
    return entry != nullptr ? entry->*field : Entry().*field;
}

// Without an entry the value is discarded; EntryAt has reported it by then.
template <class Entry, class Field>
void Write(Entry* entry, Field Entry::*field, Field value) {
    if (entry != nullptr) {
        entry->*field = std::move(value);
    }
}

} // namespace

bool SetsModelC::vecSets_GetHzInclude() const { return Read(CurrentSet(SetInRange), &SetInfo::HzInclude); }
void SetsModelC::vecSets_SetHzInclude(bool include) { Write(CurrentSet(SetInRange), &SetInfo::HzInclude, include); }
bool SetsModelC::vecSets_GetVInclude() const { return Read(CurrentSet(SetInRange), &SetInfo::VInclude); }
void SetsModelC::vecSets_SetVInclude(bool include) { Write(CurrentSet(SetInRange), &SetInfo::VInclude, include); }
bool SetsModelC::vecSets_GetSDInclude() const { return Read(CurrentSet(SetInRange), &SetInfo::SDInclude); }
void SetsModelC::vecSets_SetSDInclude(bool include) { Write(CurrentSet(SetInRange), &SetInfo::SDInclude, include); }

StringC SetsModelC::vecPoints_GetId() const { return Read(CurrentPoint(PointInRange), &PointInfo::Id); }
void SetsModelC::vecPoints_SetId(StringC id) { Write(CurrentPoint(PointInRange), &PointInfo::Id, std::move(id)); }
StringC SetsModelC::vecPoints_GetComment() const { return Read(CurrentPoint(PointInRange), &PointInfo::Comment); }
void SetsModelC::vecPoints_SetComment(StringC comment) {
    Write(CurrentPoint(PointInRange), &PointInfo::Comment, std::move(comment));
}
double SetsModelC::vecPoints_GetHr() const { return Read(CurrentPoint(PointInRange), &PointInfo::Hr); }
void SetsModelC::vecPoints_SetHr(double hr) { Write(CurrentPoint(PointInRange), &PointInfo::Hr, hr); }
double SetsModelC::vecPoints_GetHzOrigin() const { return Read(CurrentPoint(PointInRange), &PointInfo::HzOrigin); }
void SetsModelC::vecPoints_SetHzOrigin(double hz) { Write(CurrentPoint(PointInRange), &PointInfo::HzOrigin, hz); }
double SetsModelC::vecPoints_GetVOrigin() const { return Read(CurrentPoint(PointInRange), &PointInfo::VOrigin); }
void SetsModelC::vecPoints_SetVOrigin(double v) { Write(CurrentPoint(PointInRange), &PointInfo::VOrigin, v); }
StringC SetsModelC::vecPoints_GetReflectorName() const {
    return Read(CurrentPoint(PointInRange), &PointInfo::ReflectorName);
}
void SetsModelC::vecPoints_SetReflectorName(StringC name) {
    Write(CurrentPoint(PointInRange), &PointInfo::ReflectorName, std::move(name));
}
SDI::QVRMeasDataC::ZLTModeEnumT SetsModelC::vecPoints_GetZlt() const {
    return Read(CurrentPoint(PointInRange), &PointInfo::Zlt);
}
void SetsModelC::vecPoints_SetZlt(SDI::QVRMeasDataC::ZLTModeEnumT zlt) {
    Write(CurrentPoint(PointInRange), &PointInfo::Zlt, zlt);
}
bool SetsModelC::vecPoints_GetSDInvalid() const { return Read(CurrentPoint(PointInRange), &PointInfo::SDInvalid); }
void SetsModelC::vecPoints_SetSDInvalid(bool keep) { Write(CurrentPoint(PointInRange), &PointInfo::SDInvalid, keep); }
bool SetsModelC::vecPoints_GetManualInputFlag() const {
    return Read(CurrentPoint(PointInRange), &PointInfo::ManualInputFlag);
}
void SetsModelC::vecPoints_SetManualInputFlag(bool typed) {
    Write(CurrentPoint(PointInRange), &PointInfo::ManualInputFlag, typed);
}
double SetsModelC::vecPoints_GetInputDist() const { return Read(CurrentPoint(PointInRange), &PointInfo::InputDist); }
// Kept with its sign, unlike the distance given to SetManualDist.
void SetsModelC::vecPoints_SetInputDist(double distance) {
    Write(CurrentPoint(PointInRange), &PointInfo::InputDist, distance);
}

} // namespace MRV
