// A small plug-in that proves the host: a page, a prism measured in both faces, each reading stored with a result
// record under an application record of its own, and the job's stored readings listed on the page, so that another
// run of the host reads them back.

#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "GUI_Controller.h"
#include "GUI_Messages.h"
#include "HFX_Commands.h"
#include "HFX_Jobs.h"
#include "RMZ_Measurement.h"
#include "UTL_Diagnostics.h"

#include <cmath>

namespace TPL {

/// The menu names it by text 2 of Texts/999.txt.
inline constexpr int Id = 999;

namespace Controller {
enum : int { Prism = 1 };
}
namespace Page {
enum : int { Prism = 1 };
}

/// The keys of the application record and of each result record.
namespace Key {
inline constexpr const char* Readings = "_Readings"; ///< how many readings the record's observations hold
inline constexpr const char* Face = "_Face";
inline constexpr const char* PointId = "_PointId";
} // namespace Key

using FaceT = SDI::QVRMeasDataC::FaceKindT;

constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerDegree = 3600;

/// An angle in D.MMSS with whole seconds, as the observer types it.
StringC AngleText(double radians) {
    const long long seconds = std::llround(GEO::NormalizeAngle(radians) / GEO::ArcSecond);
    return StringC::Format(L"%d.%02d%02d", static_cast<int>(seconds / SecondsPerDegree),
                           static_cast<int>(seconds % SecondsPerDegree / SecondsPerMinute),
                           static_cast<int>(seconds % SecondsPerMinute));
}

/// Measures the prism in sight in face I, then in face II, and stores each reading as it comes.
class PrismControllerC : public GUI::ControllerC, public RMZ::MeasurementC {
public:
    PrismControllerC() {
        m_page = AddDialog(Page::Prism, std::make_unique<GUI::StandardDialogC>());
        m_page->SetTitle(L"Prism");
        auto point = std::make_unique<GUI::InputValueC>();
        point->SetText(L"P1");
        m_point = &static_cast<GUI::InputValueC&>(
            m_page->AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(std::move(point), L"Point"))->GetValue());
        m_model = new RMZ::SurveyModelC;
        GUI::ModelHandlerC::SetModel(m_model);
        RMZ::MeasurementC::SetModel(m_model);
        SetFunctionKey(GUI::Key::F1, {L"Measure"});
        SetFunctionKey(GUI::Key::ShiftF1, {L"Report"});
    }

    void OnActivate() override {
        ShowStored();
        GUI::ControllerC::OnActivate();
    }

    void OnF1Pressed() override {
        if (!IsReady() || !OpenApplicationRecord()) {
            return;
        }
        m_stored = 0;
        RunProgram({RMZ::Step::Shot, RMZ::Step::Record, RMZ::Step::ChangeFace, RMZ::Step::Shot, RMZ::Step::Record}, 0.0,
                   0.0);
    }

    /// A programming error as a plug-in reports it, so that a test sees where the report goes.
    void OnSHF1Pressed() override { AssertionFailed("0 != poObserverRequest"); }

    bool SaveMeasurement() override {
        const MSR::MeasDataC& reading = m_model->GetMeasData();
        ODM::DbGenericResultC result;
        result.SetValue(Key::Face, ODM::DbValueC(static_cast<short>(reading.GetFace())));
        result.SetValue(Key::PointId, ODM::DbValueC(m_point->GetText().GetWide().c_str()));
        m_model->SetPointId(m_point->GetText());
        m_model->SetResult(result);
        try {
            ODM::DbTransactionC transaction;
            transaction.Begin();
            RMZ::RecordWriterC& writer = GetRecordWriter();
            writer.SetApplication(m_application);
            writer.SetDate(GUI::GetCurrentDateTime());
            if (!writer.Write()) {
                return false;
            }
            m_application.GetGenericResult().SetValue(Key::Readings, ODM::DbValueC(static_cast<long>(++m_stored)));
            transaction.End();
        } catch (const ODM::DbErrorC& error) {
            HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::DbError, HFX::DbErrorTextC(error));
            return false;
        }
        return true;
    }

    void OnMeasurementDone(bool error) override {
        ShowStored();
        if (!error) {
            HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::None,
                             StringC::Format(L"%s stored in both faces", m_point->GetText()));
        }
    }

private:
    bool OpenApplicationRecord() {
        if (!m_application.IsNull()) {
            return true;
        }
        try {
            ODM::DbDatabaseC* database = HFX::JobDatabaseC().Open();
            if (database == nullptr) {
                return false;
            }
            m_application = database->AddApplication(L"Prism", ODM::ApplicationKindT::Survey, Id);
            m_application.GetGenericResult().SetValue(Key::Readings, ODM::DbValueC(0L));
        } catch (const ODM::DbErrorC& error) {
            HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::DbError, HFX::DbErrorTextC(error));
            return false;
        }
        return true;
    }

    /// A line for each stored reading of the job, as its two records have it: "P1 face 1: Hz 36.5212 V 90.0000 SD
    /// 50.000", under a line for each application record: "3 readings".
    void ShowStored() {
        for (GUI::CtrlC* line : m_lines) {
            m_page->RemoveCtrl(line);
        }
        m_lines.clear();
        try {
            ODM::DbDatabaseC* database = HFX::JobDatabaseC().Open();
            if (database == nullptr) {
                return;
            }
            auto applications = ODM::DbApplicationFinderC(*database).Find(
                ODM::DbApplTypeFilterC({Id}), ODM::DbApplicationSortCriterionC::OldestFirst);
            for (; applications.IsValid(); applications.Next()) {
                const ODM::DbApplicationRefC application = applications.GetRef();
                ODM::DbValueC count;
                application.GetGenericResult().GetValue(Key::Readings, count);
                AddLine(StringC::Format(L"%d readings", count.GetLong()));
                for (auto measurements = application->GetMeasurementSet()->GetIterator(); measurements.IsValid();
                     measurements.Next()) {
                    const ODM::DbQVRMeasurementRefC measurement = measurements.GetRef();
                    const SDI::QVRMeasDataC reading = measurement->GetMeasData();
                    ODM::DbValueC face;
                    ODM::DbValueC id;
                    measurement.GetGenericResult().GetValue(Key::Face, face);
                    measurement.GetGenericResult().GetValue(Key::PointId, id);
                    AddLine(StringC::Format(L"%s face %d: Hz %s V %s SD %.3f", id.GetString(), face.GetShort(),
                                            AngleText(reading.GetHz()), AngleText(reading.GetV()),
                                            reading.GetSlopeDistance()));
                }
            }
        } catch (const ODM::DbErrorC& error) {
            HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::DbError, HFX::DbErrorTextC(error));
        }
    }

    void AddLine(const StringC& text) { m_lines.push_back(m_page->AddCtrl(std::make_unique<GUI::TextCtrlC>(text))); }

    GUI::StandardDialogC* m_page = nullptr;
    GUI::InputValueC* m_point = nullptr;
    std::vector<GUI::CtrlC*> m_lines;
    RMZ::SurveyModelC* m_model = nullptr;
    ODM::DbApplicationRefC m_application;
    long m_stored = 0;
};

class PrismApplicationC : public GUI::ApplicationC {
public:
    PrismApplicationC() {
        SetApplicationId(Id);
        AddController(Controller::Prism, std::make_unique<PrismControllerC>(), true);
    }

    void OnActiveControllerClosed(int /*id*/, int /*exitCode*/) override { CloseApplication(Done); }
};

const HFX::ApplicationCommandFactoryC<PrismApplicationC, Id> factory;

} // namespace TPL

HFX_START_FUNCTION int Start999(int a, int b) {
    return HFX::RunApplication(std::make_unique<TPL::PrismApplicationC>(),
                               std::make_unique<HFX::DefaultExecuteTesterC>(), TPL::Id, a, b);
}
