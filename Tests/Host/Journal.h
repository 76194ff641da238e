#pragma once

#include "GUI_Controller.h"
#include "Gui/Screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Small controllers, pages and an application that write down every callback they get, so that a test reads as the
// run of one observer's keys and what the host did in answer.

namespace Journal {

std::vector<std::string>& Entries();
void Note(const std::string& entry);
/// The entries since the last call.
std::vector<std::string> Take();

class PageC : public GUI::StandardDialogC {
public:
    explicit PageC(std::string name) : m_name(std::move(name)) {}
    ~PageC() override { Note(m_name + " destroyed"); }

    void OnDialogActivated() override { Note(m_name + " shown"); }
    void OnDialogClosed(int reason) override { Note(m_name + " closed " + std::to_string(reason)); }
    bool OnDialogKey(int key) override { return onKey ? onKey(key) : true; }
    void OnF1Pressed() override { Note(m_name + " F1"); }
    void OnF2Pressed() override { Note(m_name + " F2"); }

    std::function<bool(int)> onKey;

private:
    std::string m_name;
};

class TabsC : public GUI::TabbedDialogC {
public:
    explicit TabsC(std::string name) : m_name(std::move(name)) {}
    ~TabsC() override { Note(m_name + " destroyed"); }

    void OnDialogActivated() override { Note(m_name + " shown"); }
    void OnDialogClosed(int reason) override { Note(m_name + " closed " + std::to_string(reason)); }
    void OnPageChanged(int page, int previous) override {
        Note(m_name + " tab " + std::to_string(page) + " from " + std::to_string(previous));
    }
    void OnF2Pressed() override { Note(m_name + " F2"); }

private:
    std::string m_name;
};

class StepC : public GUI::ControllerC {
public:
    explicit StepC(std::string name) : m_name(std::move(name)) {}
    ~StepC() override { Note(m_name + " destroyed"); }

    PageC* Page(int id, const std::string& name) { return AddDialog(id, std::make_unique<PageC>(name)); }

    void OnActivate() override {
        Note(m_name + " activated");
        ControllerC::OnActivate();
    }
    void OnDialogEvent(int page, int event) override {
        Note(m_name + " event " + std::to_string(event) + " from " + std::to_string(page));
        if (onEvent) {
            onEvent(page, event);
        }
    }
    void OnClose(int code) override { Note(m_name + " closed " + std::to_string(code)); }
    void OnActiveControllerClosed(int id, int code) override {
        Note(m_name + " saw " + std::to_string(id) + " close " + std::to_string(code));
        if (onClosed) {
            onClosed(id, code);
        }
    }
    void OnF1Pressed() override {
        Note(m_name + " F1");
        if (onF1) {
            onF1();
        }
        // Still alive here, whatever the key did to it.
        Note(m_name + " F1 done");
    }
    void OnF4Pressed() override { Note(m_name + " F4"); }

    std::function<void()> onF1;
    std::function<void(int, int)> onEvent;
    std::function<void(int, int)> onClosed;

private:
    std::string m_name;
};

class AppC : public GUI::ApplicationC {
public:
    ~AppC() override { Note("application destroyed"); }

    StepC* Step(int id, const std::string& name, bool first = false) {
        auto step = std::make_unique<StepC>(name);
        StepC* added = step.get();
        AddController(id, std::move(step), first);
        return added;
    }
    void OnActiveControllerClosed(int id, int code) override {
        Note("application saw " + std::to_string(id) + " close " + std::to_string(code));
        if (onClosed) {
            onClosed(id, code);
        }
    }

    std::function<void(int, int)> onClosed;
};

} // namespace Journal

/// A fresh screen with the host's texts, that fails on any assertion report the test has not taken.
class ScreenTest : public testing::Test {
protected:
    ScreenTest();
    ~ScreenTest() override;

    /// Every input must be taken; its refusal fails the test.
    static void Take(const std::optional<std::string>& refusal) { ASSERT_EQ(refusal, std::nullopt); }
    /// An input followed by the end of its event, as a driver gives it.
    static void Event(const std::optional<std::string>& refusal) {
        Take(refusal);
        HOST::Screen::AfterEvent();
    }
    static HOST::Screen::ViewT View() { return HOST::Screen::Capture(); }
    static std::vector<std::string> Keys();
    std::vector<std::string> TakeAssertions();

private:
    std::vector<std::string> m_assertions;
};
