#pragma once

#include "Core/Services.h"
#include "GUI_Controller.h"
#include "Gui/Screen.h"
#include "MRV_Texts.h"
#include "ScreenText.h"
#include "Store/JobStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// What the page tests share: a host screen on a job of their own, and an application that goes between the views.

/// The host's screen over the job "survey" in a folder of its own, and the observer's keys on it. Any assertion report
/// fails the test; the application and the job are closed after it.
class PagesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { HOST::LoadTextTables(SOURCE_DIR "/Texts"); }

    explicit PagesTest(const std::string& name)
        : m_folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(m_folder);
        HOST::SetAssertionSink([](const std::string& report) { ADD_FAILURE() << report; });
        HOST::JobStore::Open(m_folder);
        HOST::JobStore::SelectJob(L"survey");
    }

    ~PagesTest() override {
        HOST::Screen::SetModalLoop({});
        HOST::Screen::CloseApplication();
        HOST::JobStore::Close();
        HOST::SetAssertionSink({});
        std::filesystem::remove_all(m_folder);
    }

    static std::string Screen() { return HOST::Console::PrintScreen(HOST::Screen::Capture()); }

    static bool Offers(GUI::Key key) {
        for (const auto& offered : HOST::Screen::Capture().keys) {
            if (offered.key == key) {
                return true;
            }
        }
        return false;
    }

    static void Press(GUI::Key key) {
        const auto refused = HOST::Screen::PressKey(key);
        ASSERT_FALSE(refused) << *refused << "\n" << Screen();
        HOST::Screen::AfterEvent();
    }

    static std::string Text(MRV::Text token) { return StringC(token).ToUtf8(); }

private:
    std::filesystem::path m_folder;
};

/// An application that goes between the views as its table says, makes each view the first time it is wanted, and
/// ends on any closing the table doesn't name: the plug-in's way between its views, and nothing else.
class RoutedApplicationC : public GUI::ApplicationC {
public:
    /// The view that follows when a view closes with an exit code.
    using RoutesT = std::map<std::pair<int, int>, int>;
    using MakeT = std::function<std::unique_ptr<GUI::ControllerC>(int id)>;

    RoutedApplicationC(int applicationId, GUI::ModelC* model, int first, RoutesT routes, MakeT make)
        : m_routes(std::move(routes)), m_make(std::move(make)) {
        SetApplicationId(applicationId);
        SetModel(model);
        AddController(first, m_make(first), true);
    }

    /// Every view that closed, with its exit code, in order.
    static std::vector<std::pair<int, int>>& Closings() {
        static std::vector<std::pair<int, int>> closings;
        return closings;
    }

    void OnActiveControllerClosed(int id, int exitCode) override {
        Closings().emplace_back(id, exitCode);
        const auto found = m_routes.find({id, exitCode});
        if (found == m_routes.end()) {
            CloseApplication(Done);
            return;
        }
        if (GetController(found->second) == nullptr) {
            AddController(found->second, m_make(found->second));
        }
        SetActiveController(found->second);
    }

private:
    RoutesT m_routes;
    MakeT m_make;
};
