#pragma once

#include "MRV_Types.h"
#include "SDI_Records.h"
#include "UTL_String.h"
#include "ZKT_ConfigModel.h"
#include "ZKT_DataExportLines.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ZKT {

/// One station set-up as its settings record describes it.
struct SetupT {
    int type = MRV::ApplicationType::OtherSets; ///< 17000 or 17387
    StringC backSight;
    StringC foreSight;
    StringC observer; ///< of the settings record
    StringC date;     ///< "yy/mm/dd" of the start
    MRV::MeasureClassT measureClass = MRV::MeasureClassT::Class1;
    MRV::MeasureModeT mode = MRV::MeasureModeT::HzVDistance;
    int hzSets = 0;
    int vSets = 0;
    int distanceSets = 0;
    int shots = 0;
    int targets = 0; ///< with the back sight
    StringC stationId;
    StringC comment;
    double instrumentHeight = 0.0;
    bool stationOffset = false;
    StringC startTime; ///< "hh:mm"
    StringC endTime;
};

/// One stored observation: its result record and its reading.
struct RecordT {
    StringC pointId;
    StringC group;    ///< group C
    StringC observer; ///< of the result record
    bool basicMatterB = false;
    bool basicMatterC = false;
    int setNumber = 0;
    StringC code;
    bool hasFirstDistance = false;
    double firstDistance = 0.0;
    int targetNumber = 0;
    bool backSightDistance = true; ///< on target 1 only: whether its distance is to be used
    MRV::MeasureStatusT status = MRV::MeasureStatusT::Observed;
    int remeasureNumber = 0;
    int halfSetNumber = 0;
    bool typedDistance = false; ///< the slope distance is firstDistance
    SDI::QVRMeasDataC reading;
};

/// Writes the lines of one file, in order: Begin, the set-ups of the job in the host's order, End. Each line goes to
/// `sink` as it is made; `progress` gets the running count, which also counts the lines an RL set holds back.
class FileWriterC {
public:
    using SinkT = std::function<void(const std::string& line)>;
    using ProgressT = std::function<void(int count)>;

    /// Reads the version, option, job name and value texts of `config`, which must outlive the writer.
    FileWriterC(const ConfigModelC& config, SinkT sink, ProgressT progress);

    void Begin();
    /// The observations in storing order. A set-up without any writes nothing.
    void WriteSetup(const SetupT& setup, const std::vector<RecordT>& records);
    /// Also after a database error, so that the reader sees where the file ends.
    void End();

    /// The identifiers written so far that the file can't give back as typed (see AsRead): point IDs, station IDs and
    /// the names of back and fore sight, each once, in the order of the file. Two of them may read the same in the
    /// office, as ñ1 and é1 both read ?1.
    const std::vector<StringC>& ChangedIdentifiers() const { return m_changedIds; }

private:
    struct SetsStateT;

    void Emit(const std::string& line, bool shown = true);
    void WriteSetsSetup(const SetupT& setup, const std::vector<RecordT>& records, bool fromStation);
    void WriteShotsSetup(const SetupT& setup, const std::vector<RecordT>& records);
    FLineT Observation(const RecordT& record, bool distanceUsable, int setNumber) const;
    /// The B text of a record, and whether it differs from the last B line in the file: a text that a record brought
    /// while no group was written has not reached the reader.
    bool TakeBText(const SetupT& setup, const StringC& observer, std::string& text) const;
    void EmitB(const std::string& text);
    void NoteIdentifier(const StringC& id);

    const ConfigModelC& m_config;
    SinkT m_sink;
    ProgressT m_progress;
    int m_count = 0;
    /// Of the last B line written.
    std::string m_lastBText;
    std::vector<StringC> m_changedIds;
    std::set<StringC> m_changedSeen;
};

/// Whether a station set-up of this plug-in's own type was walked in sets: then it goes out by the rules of sets,
/// with its set numbers and status lines.
bool IsWalkedStation(const std::vector<RecordT>& records);

/// The records of a walked station as the sets rules read them: where the walk read a target of the orientation's
/// round again, the round's reading is left out, and the first reading that replaced it is a first observation, also
/// where a walk stored it as re-measured. Every other reading keeps its status. The round's set number 0 stands for
/// set 1.
std::vector<RecordT> WalkedRecords(const std::vector<RecordT>& records);

} // namespace ZKT
