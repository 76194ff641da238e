/*
 * Sets up and tears down the simulated site around each test and turns assertion reports into test
 * failures.
 */
#include "Site.h"

#include "Core/Services.h"

#include <filesystem>

SiteTest::SiteTest() {
    static const bool loaded = [] {
        HOST::LoadTextTables(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Texts");
        return true;
    }();
    (void)loaded;
    HOST::SetAssertionSink([](const std::string& report) { ADD_FAILURE() << report; });
    HOST::Simulator::Reset();
    HOST::Simulator::SetStation(Axis);
    HOST::Simulator::PlaceTarget("LEVEL", Level);
    HOST::Simulator::PlaceTarget("STEEP", Steep);
}

SiteTest::~SiteTest() {
    // Shut down first, while assertion reports still reach the test.
    HOST::Simulator::Shutdown();
    HOST::SetAssertionSink({});
}
