#include "Journal.h"

#include "Core/Services.h"

#include <filesystem>

namespace Journal {

std::vector<std::string>& Entries() {
    static std::vector<std::string> entries;
    return entries;
}

void Note(const std::string& entry) { Entries().push_back(entry); }

std::vector<std::string> Take() { return std::exchange(Entries(), {}); }

} // namespace Journal

namespace {

const char* const KeyNames[] = {"F1",       "F2",       "F3",       "F4",       "F5",       "F6",
                                "SHIFT+F1", "SHIFT+F2", "SHIFT+F3", "SHIFT+F4", "SHIFT+F5", "SHIFT+F6"};

} // namespace

ScreenTest::ScreenTest() {
    HOST::LoadTextTables(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Texts");
    HOST::SetAssertionSink([this](const std::string& report) { m_assertions.push_back(report); });
    Journal::Take();
}

ScreenTest::~ScreenTest() {
    HOST::Screen::CloseApplication();
    HOST::Screen::SetModalLoop({});
    GUI::StatusLineC::Instance().ShowMessage({});
    EXPECT_THAT(m_assertions, testing::IsEmpty());
    HOST::SetAssertionSink({});
}

std::vector<std::string> ScreenTest::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, label] : View().keys) {
        keys.push_back(std::string(KeyNames[static_cast<int>(key)]) + "=" + label.ToUtf8());
    }
    return keys;
}

std::vector<std::string> ScreenTest::TakeAssertions() { return std::exchange(m_assertions, {}); }
