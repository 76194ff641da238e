#pragma once

#include "GUI_Dialogs.h"
#include "MRV_Model.h"
#include "MRV_Screens.h"
#include "UTL_String.h"

#include <vector>

// The text of the pages that show a station's stored observations: plain functions of the model's station list and
// rows, so that a page only adds the lines they return. They read the station at SelectedStation and its Rows.
//
// A reading is found by its target, set and face, never by its place in the rows: a station finished early, a skipped
// set or a re-measured one leaves gaps and changes the order. Angles are whole arc-seconds after the display rounding;
// a direction or zenith angle above NotObservedAbove was never read and never shows as an angle.

namespace MRV {

/// Seconds in a full circle.
inline constexpr int FullCircleSeconds = 1296000;
/// Stored directions above this (radians) mark a reading that was not taken; the marker itself is 1000.0.
inline constexpr double NotObservedAbove = 500.0;
/// Whether a stored direction or zenith angle was read. A damaged record may hold anything: only a finite angle no
/// further from zero than NotObservedAbove counts.
bool IsRead(double angle);
/// The columns of every view line: left text, blanks, right text. A Japanese character takes two, so that the right
/// texts line up under each other whatever the names.
inline constexpr int ViewLineWidth = 32;
/// Shown in place of a mean that no set entered.
inline constexpr const wchar_t* NoValueText = L"-----";

/// One line of a page; id 0 leaves it unnumbered.
struct ViewLineT {
    StringC text;
    int id = 0;

    friend bool operator==(const ViewLineT&, const ViewLineT&) = default;
};
using ViewLinesT = std::vector<ViewLineT>;

/// Signed whole arc-seconds of an angle in radians, rounded half away from zero.
int ConvertAngle2Seconds(double angle);

/// The mean sum / count of arc-seconds as "%3d°%02d'%02d\"", rounded half up. A negative sum is taken a full circle
/// higher, which is the mean only for a count of 1: the V pages pass x - 1296000 to show |x| behind a minus of their
/// own. There is no wrap: 1296000 shows as 360°.
StringC GetAveDegMinSecString(int sum, int count);

/// value / count rounded half away from zero; count is above 0.
int CalcRoundAve(int value, int count);

/// One view line: left, blanks up to ViewLineWidth columns, right. A pair that is too long is joined as it is.
StringC FormatOutput(const StringC& left, const StringC& right);

/// Metres a + b in whole millimetres, each rounded half up; the 5e-9 keeps the sum off a rounding edge.
double DistPlus(double a, double b);

/// The first row of each target 1 to count, each found after the row of the one before; null where the walk never got
/// to it. The targets' names and the direction table come from these rows.
std::vector<const MeasDataInfo*> FirstRowsOfTargets(const std::vector<MeasDataInfo>& rows, int count);

/// The station the views show, or null when the list holds none at SelectedStation.
const StaInfo* GetViewedStation(const SetsModelC& model);

/// Whether there is anything to show: a station with rows.
bool HasViewData(const SetsModelC& model);

// The averaged pages. A mean takes only the sets in which the target and the back sight were read on both faces, and
// divides by their number; a target without any has NoValueText. Directions are reduced to the back sight (target 1)
// and averaged on the circle, so a target close to the back sight's line comes out in [0°, 360°) on either side.

/// Mean directions, one line per target, the back sight first at 0°. Empty in mode VOnly.
ViewLinesT AveHzLines(const SetsModelC& model);
/// Mean altitude angles (above the horizon positive) from the two faces' zenith angles. Empty in mode HzOnly.
ViewLinesT AveVLines(const SetsModelC& model);
/// Mean slope distances of the first set, of the readings above 0.5 m. Only in mode HzVDistance.
ViewLinesT AveSDLines(const SetsModelC& model);

// The raw pages: every reading that was taken, face I as "R" and face II as "L".

/// Variant 1: "R2005" (face, set, target) for each row; variant 2: "R005" with the target's name on its first line.
ViewLinesT RawHzLines(const SetsModelC& model, int variant);
/// Each face read gets its line, the first with the target's name, and a line with the sum of the faces read.
ViewLinesT RawVLines(const SetsModelC& model);
/// Both distance shots of each face, "123.456 .457".
ViewLinesT RawSDLines(const SetsModelC& model);

/// One row of the direction table.
struct DirInfoRowT {
    StringC target; ///< "2 P2": number and name
    StringC height; ///< "1.500 m"
    StringC reflector;
};

/// The targets of the station in order, as far as the rows reach.
std::vector<DirInfoRowT> DirInfoRows(const SetsModelC& model);

/// The summary of one station on the measured-data page.
struct StationSummaryT {
    StringC count;
    StringC sets;
    StringC height;
    StringC time;
};

/// Of stations[index], which must exist.
StationSummaryT SummaryOf(const std::vector<StaInfo>& stations, int index);

// What every view page does with the model: the reports name the caller's source.

class SetsApplicationC;

/// Attaches the model to a page or controller; a missing or refused one is reported.
inline void AttachModel(GUI::ModelHandlerC& handler, SetsModelC* model, UTL::SourceT where = UTL::SourceT::Here()) {
    if (Verify(model != nullptr, "0 != poModel", where)) {
        Verify(handler.SetModel(model), "SetModel(poModel)", where);
    }
}

/// Fills the page anew with the lines that `lines` makes of the model, in the fixed font.
template <class MakeLines>
void ShowLines(GUI::StandardDialogC& page, const GUI::ModelHandlerC& handler, MakeLines lines,
               UTL::SourceT where = UTL::SourceT::Here()) {
    page.RemoveAllCtrls();
    const auto* model = ModelOf<SetsModelC>(handler, "0 != poSetsModel", where);
    if (model == nullptr) {
        return;
    }
    for (const ViewLineT& line : lines(*model)) {
        AddText(page, line.text, line.id)->SetFont(GUI::FontT::Fixed);
    }
}

/// What the averaged and raw tabs share: a page of plain text lines made from the model. A copy is a page of its own,
/// on no screen and of no controller yet, with the title, id and model of the page it was made from and lines of its
/// own with the same texts and ids. An assignment gives a page the other's title, model and lines, and leaves it where
/// it stands: its owner, its id and whether it is on the screen.
class ViewLinesPageC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    ViewLinesPageC(const ViewLinesPageC& other);
    ViewLinesPageC& operator=(const ViewLinesPageC& other);
    ~ViewLinesPageC() override = default;

protected:
    ViewLinesPageC() = default;

private:
    void CopyLines(const ViewLinesPageC& other);
};

} // namespace MRV
