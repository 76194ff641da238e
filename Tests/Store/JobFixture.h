#pragma once

#include "HFX_Jobs.h"
#include "ODM_Database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

/// A data folder of its own with the job "survey" current, and the host's texts loaded. An assertion report fails the
/// test.
class JobTest : public testing::Test {
protected:
    JobTest();
    ~JobTest() override;

    ODM::DbDatabaseC& Job();
    /// Closes every job and opens the data folder again with "survey" current, as a later run of the host would.
    void Reopen();
    std::filesystem::path JobFile(const std::string& name = "survey") const;
    const std::filesystem::path& Folder() const { return m_folder; }

    /// A reading as the instrument gives it, in radians and metres.
    static SDI::QVRMeasDataC Reading(double hz, double v, double distance);
    /// Stores an observation as the record writer does.
    ODM::DbQVRMeasurementRefC Observe(const ODM::DbApplicationRefC& station, const StringC& pointId, double hz = 0.5);

    /// Names of the applications in the order the finder yields them.
    std::vector<std::wstring> Applications(ODM::DbApplicationSortCriterionC order = {}, std::vector<int> types = {});
    std::vector<std::wstring> PointIds(const ODM::DbMeasurementSetC& set);

private:
    std::filesystem::path m_folder;
};

/// What another program sees of a job file, read past this host: the number of rows of a table.
int CountRows(const std::filesystem::path& file, const std::string& table);
/// Runs SQL on a file with a connection of its own.
void RunSql(const std::filesystem::path& file, const std::string& sql);
std::string ReadBytes(const std::filesystem::path& file);
