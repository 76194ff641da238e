#pragma once

#include "Book.h"
#include "GUI_Messages.h"
#include "MRV_Model.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

/// A model over a configuration of its own, on the job "survey" of a data folder of its own, with the texts loaded and
/// a fresh instrument. Boxes are answered from `answers` (No when it runs out) and noted in `boxes`; an assertion
/// report that the test has not taken fails it.
class ModelTest : public testing::Test {
protected:
    ModelTest();
    ~ModelTest() override;

    MRV::SetsModelC& Model() { return *m_model; }
    MRV::ConfigModelC& Config() { return *m_model->GetConfigModel(); }
    ODM::DbDatabaseC& Job();
    std::filesystem::path JobFile() const;

    /// A station set-up of the current job, its settings written by `write` after the defaults.
    ODM::DbApplicationRefC AddStation(const std::function<void(MRV::DbMRVApplSettingAccessorC&)>& write = {},
                                      int type = MRV::ApplicationType::Station);

    /// What an observation is stored with.
    struct ShotT {
        StringC pointId;
        int setNumber = MRV::SetNumber::First;
        short target = MRV::BackSightNo;
        MRV::FaceKindT face = MRV::FaceKindT::FaceI;
        double hz = 0.0;
        double v = GEO::Pi / 2.0;
        /// 0 for none.
        double distance = 0.0;
        MRV::MeasureStatusT status = MRV::MeasureStatusT::Observed;
        /// Which of the three values were measured; by default Hz, V, and the distance when there is one.
        std::optional<unsigned> validity = std::nullopt;
        /// Anything else that the result record holds.
        std::function<void(MRV::DbMRVMeasurementResultAccessorC&)> write = {};
    };
    ODM::DbQVRMeasurementRefC Observe(const ODM::DbApplicationRefC& station, const ShotT& shot);

    std::vector<std::string> TakeAssertions();
    /// Runs SQL on the job file past the host, as another program would: to make the job fail.
    void RunSql(const std::string& sql);
    int CountRows(const std::string& table);
    /// The identifiers of the station's stored observations, in storing order.
    std::vector<std::wstring> StoredIds(const ODM::DbApplicationRefC& station);

    std::deque<GUI::Answer> answers;
    std::vector<std::wstring> boxes;

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_assertions;
    UTL::RefPtrC<MRV::SetsModelC> m_model;
};
