// What follows when a controller closes: the one place that knows every controller of the application.

#include "MRV_Application.h"
#include "MRV_BeginPanel.h"
#include "MRV_DravelNumber.h"
#include "MRV_DravelSurvey.h"
#include "MRV_HalfDist.h"
#include "MRV_HalfSurvey.h"
#include "MRV_Hub.h"
#include "MRV_ReMeasSetting.h"
#include "MRV_ReMeasureSurvey.h"
#include "MRV_Result.h"
#include "MRV_Screens.h"
#include "MRV_SetHz.h"
#include "MRV_ViewAve.h"
#include "MRV_ViewDirInfo.h"
#include "MRV_ViewMeasuredData.h"
#include "MRV_ViewRaw.h"
#include "MRV_ViewResult.h"

#include <array>
#include <functional>
#include <map>

namespace MRV {
namespace {

enum class ActionT {
    Open,         ///< the target, created when it is not there, then shown
    Renew,        ///< the target, always created anew, then shown
    Show,         ///< the target, only when it is there
    BackToRadial, ///< the hub again, noting that the radial shots were left
    Reset,        ///< a fresh begin panel, all other steps gone
    Close,        ///< the application ends without asking
    CloseAfterAsking,
    Cancel,         ///< the application ends from the begin panel, forgetting the job's lists
    AbandonStation, ///< the station step gives up the new station
    DropBackSight,  ///< the orientation's observations are deleted, and the new station given up
    EndHalfSurvey,  ///< asks, then finishes or deletes the half-set survey's observations, then ends
    LeaveRadialShots,
    ChooseRadialStep,
    Nothing,
};

/// Stands for every controller in a row.
constexpr int AnyController = 0;

struct RowT {
    int closed;
    int exitCode;
    ActionT action;
    int target = 0;
};

using C = ActionT;
namespace K = Controller;

/// The first row that matches decides; a pair without a row changes nothing.
constexpr std::array Table = {
    RowT{K::Archive, Exit::Forward, C::BackToRadial},
    RowT{K::BeginPanel, Exit::Forward, C::Open, K::Orientation},
    RowT{K::StationStep, Exit::Forward, C::Open, K::Orientation},
    RowT{K::Orientation, Exit::Forward, C::Close},
    RowT{K::MeasuredData, Exit::Forward, C::Open, K::DirectionInfo},
    RowT{K::Hub, Exit::Forward, C::Open, K::SetChecks},
    RowT{K::SetChecks, Exit::Forward, C::Open, K::ReMeasSetting},
    RowT{K::DirectionInfo, Exit::Forward, C::Open, K::MeasuredData},
    RowT{K::ResultView, Exit::Forward, C::Open, K::SetChecks},
    RowT{K::HalfDistance, Exit::Forward, C::Open, K::HalfSurvey},
    RowT{K::HalfSurvey, Exit::Forward, C::Open, K::SetChecks},
    RowT{K::ReMeasSetting, Exit::Forward, C::Open, K::ReMeasSurvey},
    RowT{K::ReMeasSurvey, Exit::Forward, C::Open, K::SetChecks},
    RowT{K::RawView, Exit::Forward, C::Open, K::MeasuredData},
    RowT{K::AverageView, Exit::Forward, C::Open, K::MeasuredData},

    RowT{K::BeginPanel, Exit::Backward, C::Cancel},
    RowT{K::StationStep, Exit::Backward, C::AbandonStation},
    RowT{K::Orientation, Exit::Backward, C::DropBackSight},
    RowT{K::Unassigned, Exit::Backward, C::Show, K::BeginPanel},
    RowT{K::MeasuredData, Exit::Backward, C::Show, K::BeginPanel},
    RowT{K::Hub, Exit::Backward, C::Reset},
    RowT{K::SetChecks, Exit::Backward, C::Reset},
    RowT{K::DirectionInfo, Exit::Backward, C::Open, K::MeasuredData},
    RowT{K::ResultView, Exit::Backward, C::Open, K::SetChecks},
    RowT{K::HalfDistance, Exit::Backward, C::Open, K::SetChecks},
    RowT{K::HalfSurvey, Exit::Backward, C::Open, K::HalfDistance},
    RowT{K::ReMeasSetting, Exit::Backward, C::Open, K::SetChecks},
    RowT{K::ReMeasSurvey, Exit::Backward, C::Open, K::ReMeasSetting},
    RowT{K::RawView, Exit::Backward, C::Open, K::DirectionInfo},
    RowT{K::AverageView, Exit::Backward, C::Open, K::DirectionInfo},
    RowT{K::RadialCount, Exit::Backward, C::BackToRadial},
    RowT{K::RadialSurvey, Exit::Backward, C::LeaveRadialShots},

    RowT{K::BeginPanel, Exit::Quit, C::Close},
    RowT{K::StationStep, Exit::Quit, C::Nothing},
    RowT{K::Orientation, Exit::Quit, C::Nothing},
    RowT{K::Hub, Exit::Quit, C::Close},
    RowT{K::HalfSurvey, Exit::Quit, C::EndHalfSurvey},
    RowT{AnyController, Exit::Quit, C::CloseAfterAsking},

    RowT{K::Hub, Exit::Side, C::Reset},
    RowT{K::SetChecks, Exit::Side, C::Open, K::ResultView},
    RowT{K::ReMeasSurvey, Exit::Side, C::Open, K::ReMeasSetting},

    RowT{K::BeginPanel, Exit::Branch, C::Open, K::MeasuredData},
    RowT{K::Orientation, Exit::Branch, C::Open, K::Hub},
    RowT{K::Hub, Exit::Branch, C::Show, K::Archive},
    RowT{K::SetChecks, Exit::Branch, C::Open, K::HalfDistance},

    RowT{K::SetChecks, Exit::Finished, C::Reset},
    RowT{K::DirectionInfo, Exit::Finished, C::Open, K::RawView},

    RowT{K::DirectionInfo, Exit::OtherView, C::Open, K::AverageView},
    RowT{K::RawView, Exit::OtherView, C::Open, K::AverageView},
    RowT{K::AverageView, Exit::OtherView, C::Open, K::RawView},

    RowT{K::Hub, Exit::Radial, C::ChooseRadialStep},
    RowT{K::RadialCount, Exit::Radial, C::Renew, K::RadialSurvey},
    RowT{K::RadialSurvey, Exit::Radial, C::BackToRadial},

    RowT{AnyController, Exit::End, C::Close},
    RowT{K::Hub, Exit::NewStation, C::Reset},
    RowT{K::HalfSurvey, Exit::NewStation, C::Reset},
    RowT{AnyController, Exit::EndConfirmed, C::Close},
};

using FactoryT = std::function<std::unique_ptr<GUI::ControllerC>(SetsApplicationC*, SetsModelC*)>;

template <class Controller>
FactoryT Make() {
    return [](SetsApplicationC* application, SetsModelC* model) {
        return std::make_unique<Controller>(application, model);
    };
}

/// How the table makes each controller it opens. A controller joins here when it is built; a row whose controller
/// is missing opens nothing.
const std::map<int, FactoryT>& Factories() {
    static const std::map<int, FactoryT> factories = {
        {K::BeginPanel, Make<MRVBeginPanelControllerC>()},
        {K::Orientation, Make<SetHzControllerC>()},
        {K::Hub, Make<HubControllerC>()},
        {K::HalfDistance, Make<HalfDistControllerC>()},
        {K::HalfSurvey, Make<HalfSurveyControllerC>()},
        {K::ReMeasSetting, Make<ReMeasSettingControllerC>()},
        {K::ReMeasSurvey, Make<ReMeasSurveyControllerC>()},
        {K::MeasuredData, Make<ViewDataControllerC>()},
        {K::DirectionInfo, Make<ViewDirInfoControllerC>()},
        {K::RawView, Make<ViewRawControllerC>()},
        {K::AverageView, Make<ViewAveControllerC>()},
        {K::SetChecks, Make<ResultControllerC>()},
        {K::ResultView, Make<ViewResultControllerC>()},
        {K::RadialCount, Make<DravelNumberControllerC>()},
        {K::RadialSurvey, Make<DravelSurveyControllerC>()},
    };
    return factories;
}

const RowT* FindRow(int closed, int exitCode) {
    for (const RowT& row : Table) {
        if (row.exitCode == exitCode && (row.closed == closed || row.closed == AnyController)) {
            return &row;
        }
    }
    return nullptr;
}

/// The exit codes that the host's own table is not told of.
bool IsOwnCode(int exitCode) {
    switch (exitCode) {
    case Exit::Forward:
    case Exit::Backward:
    case Exit::Quit:
    case Exit::Radial:
    case Exit::NewStation:
        return true;
    default:
        return false;
    }
}

} // namespace

void SetsApplicationC::OnActiveControllerClosed(int id, int exitCode) {
    SetsModelC* model = GetSetsModel();
    const auto add = [&](int target) {
        const auto factory = Factories().find(target);
        if (factory != Factories().end() && model != nullptr) {
            AddController(target, factory->second(this, model));
        }
    };
    const auto open = [&](int target) {
        if (GetController(target) == nullptr) {
            add(target);
        }
        SetActiveController(target);
    };
    const auto renew = [&](int target) {
        DeleteController(target);
        add(target);
        SetActiveController(target);
    };
    // The orientation's first page is the station's step: a station given up there leaves no record behind, so that
    // it neither takes a number nor is found in the job when it is set up again.
    const auto abandonStation = [&] {
        DeleteController(Controller::StationStep);
        DeleteController(Controller::Orientation);
        if (GetController(Controller::BeginPanel) == nullptr) {
            add(Controller::BeginPanel);
        }
        if (model != nullptr) {
            ConfigModelC* configuration = model->GetConfigModel();
            configuration->strStationID = configuration->strSavedStationID;
            configuration->dHi = configuration->dSavedHi;
            model->DeleteApplication();
        }
        SetActiveController(Controller::BeginPanel);
    };
    const auto backToRadial = [&] {
        if (model != nullptr) {
            model->SetDravelBackFlag(true);
        }
        SetActiveController(Controller::Hub);
    };

    const RowT* row = FindRow(id, exitCode);
    switch (row == nullptr ? ActionT::Nothing : row->action) {
    case ActionT::Open:
        open(row->target);
        break;
    case ActionT::Renew:
        renew(row->target);
        break;
    case ActionT::Show:
        SetActiveController(row->target);
        break;
    case ActionT::BackToRadial:
        backToRadial();
        break;
    case ActionT::Reset:
        // The steps go only once the new begin panel stands; it must not find a run's class and counts.
        if (auto* step = dynamic_cast<HalfDistControllerC*>(GetController(Controller::HalfDistance))) {
            step->RestoreObserverSettings();
        }
        DestroyAllControllers_();
        break;
    case ActionT::Close:
        CloseApplication(Done);
        break;
    case ActionT::CloseAfterAsking:
        if (ConfirmClose(true)) {
            CloseApplication(Done);
        }
        break;
    case ActionT::Cancel:
        if (model != nullptr) {
            model->clear_all_vec();
        }
        CloseApplication(Cancelled);
        break;
    case ActionT::AbandonStation:
        abandonStation();
        break;
    case ActionT::DropBackSight:
        if (model != nullptr) {
            model->DelAllMeasuerment();
        }
        abandonStation();
        break;
    case ActionT::EndHalfSurvey:
        // Nothing is finished or deleted before the observer has said that the survey ends here.
        if (ConfirmClose(true)) {
            if (model != nullptr && model->GetDistMeas() == DistMeasureT::HalfSetRun) {
                StoreEndTimeInSettingDB();
            } else if (model != nullptr) {
                model->DelAllMeasuerment();
            }
            CloseApplication(Done);
        }
        break;
    case ActionT::LeaveRadialShots:
        if (model != nullptr && model->GetFixDistanceRowFlag()) {
            backToRadial();
        } else {
            open(Controller::RadialCount);
        }
        break;
    case ActionT::ChooseRadialStep:
        if (model != nullptr && model->GetFixDistanceRowFlag()) {
            renew(Controller::RadialSurvey);
        } else {
            open(Controller::RadialCount);
        }
        break;
    case ActionT::Nothing:
        break;
    }
    if (!IsOwnCode(exitCode) && id != Controller::Spare) {
        GUI::ApplicationC::OnActiveControllerClosed(id, exitCode);
    }
}

} // namespace MRV
