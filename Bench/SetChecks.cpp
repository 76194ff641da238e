/*
 * Builds one large station of made-up readings in memory and puts the set-check page over it on
 * the host's screen. The constructor adds a station record to the current job, then fills a model
 * with settings, points and rows. Show starts an application holding just the result controller
 * over that model, and Close ends it. The model is built once and kept, so repeated shows start
 * from the same object without paying for the filling again.
 */
#include "SetChecks.h"

#include "GEO_Angles.h"
#include "Gui/Screen.h"
#include "MRV_JobRecords.h"
#include "MRV_Result.h"

#include <memory>
#include <stdexcept>

namespace Bench {
namespace {

constexpr int Targets = 999;
constexpr int Sets = 3;
constexpr int SetChecksController = 9;
constexpr short FaceI = 1;
constexpr short FaceII = 2;

/// The targets spread round the horizon; each set starts a third of a half circle on, as the class prescribes.
constexpr double TargetStep = 360.0 / Targets * GEO::ArcDegree;
constexpr double SetStep = 180.0 / Sets * GEO::ArcDegree;
constexpr double HalfCircle = 180.0 * GEO::ArcDegree;
constexpr double Horizontal = 90.0 * GEO::ArcDegree;
constexpr double FullCircle = 360.0 * GEO::ArcDegree;
/// Small errors of pointing, a few seconds, that change from reading to reading.
constexpr double PointingError = 2.0 * GEO::ArcSecond;
constexpr double Distance = 250.0;

// One subtraction is enough: the largest sum, in the third set, stays below 480 degrees, and half
// a circle added to a wrapped value stays below 540.
double Wrapped(double hz) { return hz >= FullCircle ? hz - FullCircle : hz; }

MRV::MeasDataInfo Reading(int target, int set, short face) {
    const double error = PointingError * ((target * 7 + set * 3 + face) % 5 - 2) / 2.0;
    const double hz = Wrapped(TargetStep * (target - 1) + SetStep * (set - 1) + error);
    const double v = Horizontal + error;
    MRV::MeasDataInfo row;
    row.PointId = StringC::Format(L"T%03d", target);
    row.ForsightNo = static_cast<short>(target);
    row.SetNumber = set;
    row.Face = face;
    // Face II sees the same target half a circle round and with the vertical angle mirrored: 10
    // degrees becomes 190, and 89 becomes 271.
    row.Hz = face == FaceI ? hz : Wrapped(hz + HalfCircle);
    row.V = face == FaceI ? v : FullCircle - v;
    // Distances come with the first set alone: 250.001 and 250.002 in face I, 250.002 and 250.004
    // in face II, a spread well under the 0.020 tolerances set below.
    if (set == 1) {
        row.SD = Distance + 0.001 * face;
        row.SD1 = Distance + 0.002 * face;
    }
    return row;
}

/// Only the set checks: any closing ends it.
class ChecksApplicationC : public GUI::ApplicationC {
public:
    explicit ChecksApplicationC(MRV::SetsModelC* model) {
        SetApplicationId(MRV::ApplicationId);
        SetModel(model);
        AddController(SetChecksController, std::make_unique<MRV::ResultControllerC>(nullptr, model), true);
    }

    void OnActiveControllerClosed(int /*id*/, int /*exitCode*/) override { CloseApplication(Done); }
};

} // namespace

struct SetChecksC::DataT {
    // The model's constructor takes the configuration, so this member must stay declared before
    // it.
    UTL::RefPtrC<MRV::ConfigModelC> config{new MRV::ConfigModelC};
    UTL::RefPtrC<MRV::SetsModelC> model{new MRV::SetsModelC(config.Get())};
};

SetChecksC::SetChecksC() : m_data(std::make_unique<DataT>()) {
    MRV::SetsModelC& model = *m_data->model;
    ODM::DbApplicationRefC station;
    if (!MRV::InJob(MRV::OnDbError::Tell, [&](ODM::DbDatabaseC& job) {
            station = job.AddApplication(L"ApplSets", ODM::ApplicationKindT::Survey, MRV::ApplicationType::Station);
        })) {
        throw std::runtime_error("no station for the set checks");
    }
    model.SetDbApplicationRef(station);
    model.SetnHzSets(Sets);
    model.SetnVSets(Sets);
    model.SetnSDSets(2);
    model.SetdBaikakuTol(15 * GEO::ArcSecond);
    model.SetdKansokuTol(8 * GEO::ArcSecond);
    model.SetdVKakusaTol(10 * GEO::ArcSecond);
    model.SetdSDHalfSetTol(0.020);
    model.SetdSDSetTol(0.020);
    for (int target = 1; target <= Targets; ++target) {
        // The id is set without an index, so each point must be added first. The format must match
        // the one in Reading, or the rows would name other points.
        model.vecPoints_Add();
        model.vecPoints_SetId(StringC::Format(L"T%03d", target));
    }
    // In the order of the walk: face I round the horizon, then face II back.
    for (int set = 1; set <= Sets; ++set) {
        for (int target = 1; target <= Targets; ++target) {
            model.Rows.push_back(Reading(target, set, FaceI));
        }
        for (int target = Targets; target >= 1; --target) {
            model.Rows.push_back(Reading(target, set, FaceII));
        }
    }
}

// Runs before m_data is released, so the page is closed while the model still exists.
SetChecksC::~SetChecksC() { Close(); }

void SetChecksC::Show() {
    if (!HOST::Screen::StartApplication(std::make_unique<ChecksApplicationC>(m_data->model.Get()))) {
        throw std::runtime_error("the set checks did not start");
    }
    HOST::Screen::AfterEvent();
    // A blank screen throws, so that a page that drew nothing is not timed as a quick one.
    if (HOST::Screen::Capture().lines.empty()) {
        throw std::runtime_error("the set checks show nothing");
    }
}

void SetChecksC::Close() { HOST::Screen::CloseApplication(); }

} // namespace Bench
