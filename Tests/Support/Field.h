#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The script from a station page's F1: the orientation on the back sight BS, aimed at, named, given the direction 0
/// and stored.
inline const std::string OrientOnBackSight =
    "key F1\nexpect Orientation\naim BS\nset \"Point ID\" BS\nset Direction 0.0000\nkey F4\nkey F1\n";

/// A real host with its plug-ins, in a data folder of its own, worked with the commands of a script.
///
/// Each call returns when the host has settled or a message box is open, so a test reads like the observer's own steps.
/// An assertion report that the test has not taken fails it, and so does a box that is left open.
class FieldTest : public testing::Test {
protected:
    FieldTest();
    ~FieldTest() override;

    /// Runs commands, one a line. A refused command ends the test, with the screen in the report.
    void Do(const std::string& script);
    /// Runs one command and returns what is wrong with it, if anything.
    std::optional<std::string> Try(const std::string& command);
    /// Runs one command and stops the clock as soon as the instrument is at work, for keys pressed in mid-program.
    void DoWithoutWaiting(const std::string& command);
    /// Calls into the host as a plug-in's callback would. It may open a box; `work` then goes on once that is answered.
    void Call(std::function<void()> work);

    /// As the `screen` command prints it.
    std::string Screen();
    /// What stands behind "CAPTION: " on the page; the test fails when there is no such line.
    std::string Value(const std::string& caption);
    bool Offers(const std::string& key);
    bool IsBoxOpen();
    /// The assertion reports since the last call.
    std::vector<std::string> TakeAssertions();

    /// Shuts the host down in good order, calls `meanwhile` and starts a new one on the same folder, with an empty
    /// site.
    void Restart(const std::function<void()>& meanwhile = {});
    const std::filesystem::path& DataFolder() const;

private:
    class HostC;
    std::unique_ptr<HostC> m_host;
};
