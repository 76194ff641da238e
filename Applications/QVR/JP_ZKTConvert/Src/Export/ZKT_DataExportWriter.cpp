#include "ZKT_DataExportWriter.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace ZKT {
namespace {

using FaceT = SDI::QVRMeasDataC::FaceKindT;

/// An RL run stores set 10; the file knows it as set 1.
int FileSetNumber(int stored) { return stored == MRV::SetNumber::RLSet ? MRV::SetNumber::First : stored; }

StringC NormalizedId(StringC id) {
    id.Normalize();
    return id;
}

} // namespace

/// What the sets rules keep from record to record within one set-up.
struct FileWriterC::SetsStateT {
    bool headerPending = true;
    bool basicBPending = true;
    bool halfSetPending = true;
    bool groupWritten = false;
    bool firstRemeasured = true;
    /// Of the record before, whatever its status: a new number starts a new RL set.
    int lastRemeasure = 0;
    /// The status of the set-up's last E line, which every F line after it is read under; none before the first.
    std::optional<EStatusT> fileStatus;
    /// The re-measurement that the last E line of status 1 opened.
    int openedRemeasure = 0;
    /// The F lines of an RL set, held back until both faces of every target are in.
    std::vector<std::string> faceI;
    std::vector<std::string> faceII;
};

FileWriterC::FileWriterC(const ConfigModelC& config, SinkT sink, ProgressT progress)
    : m_config(config), m_sink(std::move(sink)), m_progress(std::move(progress)) {}

void FileWriterC::Emit(const std::string& line, bool shown) {
    m_sink(line);
    ++m_count;
    if (shown) {
        m_progress(m_count);
    }
}

void FileWriterC::Begin() {
    m_count = 0;
    m_lastBText.clear();
    m_changedIds.clear();
    m_changedSeen.clear();
    const SDI::VersionInfoC& version = m_config.GetVersion();
    Emit(ALine(m_config.GetZKTVersion(), version.GetMajor(), version.GetMinor()));
}

void FileWriterC::End() { Emit(ZLine(), false); }

bool FileWriterC::TakeBText(const SetupT& setup, const StringC& observer, std::string& text) const {
    text = BText(m_config.GetSelectedJobName(), setup.backSight, setup.foreSight, observer, setup.date);
    return text != m_lastBText;
}

void FileWriterC::EmitB(const std::string& text) {
    Emit(BLine(text));
    m_lastBText = text;
}

FLineT FileWriterC::Observation(const RecordT& record, bool distanceUsable, int setNumber) const {
    const SDI::QVRMeasDataC& reading = record.reading;
    FLineT line;
    line.pointId = NormalizedId(record.pointId);
    line.code = record.code;
    line.prismConstant = PrismConstantText(reading.GetPrismConstant());
    line.targetHeight = reading.GetReflectorHeight();
    line.face = reading.GetFace();
    line.setNumber = setNumber;
    line.targetNumber = record.targetNumber;
    if (reading.Has(SDI::QVRMeasDataC::HzValid)) {
        line.hz = m_config.GetStrDegMinSec(reading.GetHz());
    }
    if (reading.Has(SDI::QVRMeasDataC::VValid)) {
        line.v = m_config.GetStrDegMinSec(reading.GetV());
    }
    if (reading.Has(SDI::QVRMeasDataC::DistanceValid) && distanceUsable) {
        line.slopeDistance =
            m_config.GetStrDistance(record.typedDistance ? record.firstDistance : reading.GetSlopeDistance());
    }
    if (record.hasFirstDistance && distanceUsable) {
        line.firstDistance = m_config.GetStrDistance(record.firstDistance);
    }
    line.typedDistance = record.typedDistance;
    return line;
}

void FileWriterC::NoteIdentifier(const StringC& id) {
    if (!IsHeldAsTyped(id) && m_changedSeen.insert(id).second) {
        m_changedIds.push_back(id);
    }
}

void FileWriterC::WriteSetup(const SetupT& setup, const std::vector<RecordT>& records) {
    if (!records.empty()) {
        for (const StringC* id : {&setup.backSight, &setup.foreSight, &setup.stationId}) {
            NoteIdentifier(*id);
        }
        for (const RecordT& record : records) {
            NoteIdentifier(NormalizedId(record.pointId));
        }
    }
    if (setup.type != MRV::ApplicationType::Station) {
        WriteSetsSetup(setup, records, false);
    } else if (IsWalkedStation(records)) {
        WriteSetsSetup(setup, WalkedRecords(records), true);
    } else {
        WriteShotsSetup(setup, records);
    }
}

void FileWriterC::WriteSetsSetup(const SetupT& setup, const std::vector<RecordT>& records, bool fromStation) {
    DLineT station{
        setup.stationId,
        setup.comment,
        setup.instrumentHeight,
        setup.stationOffset,
        SetsNumber(setup.measureClass, setup.mode, setup.hzSets, setup.vSets, setup.distanceSets, setup.targets),
        setup.startTime,
        setup.endTime};
    const std::string dLine = DLine(station);
    const bool rlSets = setup.measureClass == MRV::MeasureClassT::RLSet;
    const auto targets = static_cast<std::size_t>(std::max(setup.targets, 0));
    SetsStateT state;

    for (const RecordT& record : records) {
        // A station of this plug-in names its observer in its settings; other programs name it with each record.
        const StringC& observer = fromStation ? setup.observer : record.observer;
        const bool basicMatterC = !state.headerPending && record.basicMatterC;
        std::string bText;
        const bool bChanged = TakeBText(setup, observer, bText);
        const std::string cLine = CLine(record.group);
        const int setNumber = FileSetNumber(record.setNumber);
        const bool halfSets = setNumber == MRV::SetNumber::HalfSet;

        if (record.status == MRV::MeasureStatusT::Remeasured &&
            (state.firstRemeasured || record.remeasureNumber != state.lastRemeasure)) {
            state.firstRemeasured = false;
            if (rlSets) {
                state.faceI.clear();
                state.faceII.clear();
            }
        }
        state.lastRemeasure = record.remeasureNumber;

        // Each reading goes out under the status it has: a first observation under E,0, each re-measurement under an
        // E,1 of its own number. A reader takes every F line for what the last E line above it says.
        const EStatusT status =
            record.status == MRV::MeasureStatusT::Observed ? EStatusT::Observed : EStatusT::Remeasured;
        const auto emitStatus = [&] {
            Emit(ELine(status));
            state.fileStatus = status;
            if (status == EStatusT::Remeasured) {
                state.openedRemeasure = record.remeasureNumber;
            }
        };
        const bool statusChanges = state.fileStatus != status ||
                                   (status == EStatusT::Remeasured && record.remeasureNumber != state.openedRemeasure);
        // The header that opens on this record carries the status itself.
        if (!state.headerPending && statusChanges) {
            emitStatus();
        }

        const auto writeGroup = [&](bool withB, bool withE) {
            if (withB && bChanged) {
                EmitB(bText);
            }
            Emit(cLine);
            Emit(dLine);
            if (withE) {
                emitStatus();
            }
        };
        // Whatever half set its first record belongs to, a set-up's lines stand under its own header: the reader
        // would otherwise take them for the station before.
        if (state.headerPending) {
            if (halfSets) {
                if (bChanged) {
                    EmitB(bText);
                }
            } else {
                writeGroup(true, true);
            }
            state.headerPending = false;
        }
        if (record.basicMatterB && state.basicBPending) {
            writeGroup(true, true);
            state.basicBPending = false;
            state.groupWritten = true;
        }
        if (basicMatterC) {
            writeGroup(false, false);
        }
        if (halfSets && state.halfSetPending && !state.groupWritten) {
            writeGroup(false, true);
            state.halfSetPending = false;
        }

        const bool distanceUsable = !fromStation || record.targetNumber != MRV::BackSightNo || record.backSightDistance;
        const std::string fLine =
            FLine(m_config.GetZKTVersion(), m_config.GetOption(), Observation(record, distanceUsable, setNumber));
        if (!rlSets) {
            Emit(fLine);
            continue;
        }
        // Office software reads an RL set as face I out and face II back, so the set waits until it is whole.
        const FaceT face = record.reading.GetFace();
        if (face == FaceT::FaceI) {
            state.faceI.push_back(fLine);
        } else if (face == FaceT::FaceII) {
            state.faceII.push_back(fLine);
        }
        ++m_count;
        m_progress(m_count);
        if (targets > 0 && state.faceI.size() == targets && state.faceII.size() == targets &&
            (face == FaceT::FaceI || face == FaceT::FaceII)) {
            std::for_each(state.faceI.begin(), state.faceI.end(), m_sink);
            std::for_each(state.faceII.rbegin(), state.faceII.rend(), m_sink);
        }
    }
}

void FileWriterC::WriteShotsSetup(const SetupT& setup, const std::vector<RecordT>& records) {
    bool headerPending = true;
    const DLineT station{setup.stationId,
                         setup.comment,
                         setup.instrumentHeight,
                         setup.stationOffset,
                         ShotsNumber(setup.shots, setup.targets),
                         setup.startTime,
                         setup.endTime};
    for (const RecordT& record : records) {
        std::string bText;
        const bool bChanged = TakeBText(setup, setup.observer, bText);
        if (headerPending) {
            if (bChanged) {
                EmitB(bText);
            }
            Emit(CLine(record.group));
            Emit(DLine(station));
            Emit(ELine(EStatusT::Observed));
            headerPending = false;
        }
        const bool distanceUsable = record.targetNumber != MRV::BackSightNo || record.backSightDistance;
        Emit(FLine(m_config.GetZKTVersion(), m_config.GetOption(),
                   Observation(record, distanceUsable, MRV::SetNumber::HalfSet)));
    }
}

bool IsWalkedStation(const std::vector<RecordT>& records) {
    return std::any_of(records.begin(), records.end(), [](const RecordT& record) {
        // A walk reads a set beyond the first, or the first again; radial shots are of set 9.
        return record.status == MRV::MeasureStatusT::Remeasured || record.remeasureNumber > 0 ||
               (record.setNumber > MRV::SetNumber::First && record.setNumber < MRV::SetNumber::HalfSet);
    });
}

std::vector<RecordT> WalkedRecords(const std::vector<RecordT>& records) {
    const auto key = [](const RecordT& record) {
        const int set = record.setNumber == 0 ? MRV::SetNumber::First : record.setNumber;
        return std::make_tuple(record.targetNumber, record.reading.GetFace(), set);
    };
    // The walk marks the reading that takes the place of the first round's as re-measured with the number 0. A job
    // walked before that mark was kept gives each of its readings the walk's number: there the first of them on the
    // round's target, face and set takes the round's place.
    const bool marked = std::any_of(records.begin(), records.end(), [](const RecordT& record) {
        return record.status == MRV::MeasureStatusT::Remeasured && record.remeasureNumber == 0;
    });
    std::vector<RecordT> kept = records;
    std::vector<bool> left(records.size(), false);
    for (std::size_t walk = 0; walk < kept.size(); ++walk) {
        const RecordT& stored = records[walk];
        const bool takesRoundsPlace =
            marked ? stored.status == MRV::MeasureStatusT::Remeasured && stored.remeasureNumber == 0
                   : stored.remeasureNumber != 0;
        if (!takesRoundsPlace) {
            continue;
        }
        for (std::size_t round = 0; round < walk; ++round) {
            const RecordT& first = records[round];
            if (!left[round] && first.status == MRV::MeasureStatusT::Observed && first.remeasureNumber == 0 &&
                key(first) == key(stored)) {
                left[round] = true;
                // In the file it is the first observation of its target, face and set.
                kept[walk].status = MRV::MeasureStatusT::Observed;
                break;
            }
        }
    }
    std::vector<RecordT> result;
    result.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!left[i]) {
            if (kept[i].setNumber == 0) {
                kept[i].setNumber = MRV::SetNumber::First;
            }
            result.push_back(std::move(kept[i]));
        }
    }
    return result;
}

} // namespace ZKT
