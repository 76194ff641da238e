#include "Field.h"

#include "Clock.h"
#include "Commands.h"
#include "Core/Services.h"
#include "HostRun.h"
#include "ScreenText.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

/// A host on a thread of its own. The test hands it one piece of work at a time and waits until the host waits again:
/// at the end of the work, or in a message box that the work opened. So every callback of the host comes on its one
/// thread, and a test can look at a box that is open inside a plug-in's callback.
class HostThreadC {
public:
    explicit HostThreadC(const std::filesystem::path& dataFolder) : m_thread([this, dataFolder] { Main(dataFolder); }) {
        Hand([] {});
        if (m_startError) {
            m_thread.join();
            std::rethrow_exception(m_startError);
        }
    }

    ~HostThreadC() { Quit(); }

    /// Lets the host go out of an open box (answered as at a shutdown) and shut down in good order.
    void Quit() {
        {
            const std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    /// Runs the work on the host's thread and returns when the host waits for the next.
    void Hand(std::function<void()> work) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting; });
        const long long ticket = m_waits;
        m_work = std::move(work);
        m_changed.notify_all();
        m_changed.wait(lock, [this, ticket] { return m_waits > ticket; });
    }

    /// Only in the work that is handed over.
    const HOST::Console::HostRunC& GetRun() const { return *m_run; }
    bool IsInBox() const { return m_modalDepth > 0; }

    std::vector<std::string> TakeAssertions() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_assertions, {});
    }

private:
    void Main(const std::filesystem::path& dataFolder) {
        HOST::SetAssertionSink([this](const std::string& report) {
            const std::lock_guard lock(m_mutex);
            m_assertions.push_back(report);
        });
        HOST::Screen::SetModalLoop([this] {
            ++m_modalDepth;
            while (HOST::Screen::IsBoxOpen() && Serve()) {
            }
            if (const auto box = HOST::Screen::Capture().box) {
                HOST::Screen::Answer(box->question ? GUI::Answer::No : GUI::Answer::Yes);
            }
            --m_modalDepth;
        });
        try {
            m_run = std::make_unique<HOST::Console::HostRunC>(HOST::Console::FindInstallation(), dataFolder);
        } catch (...) {
            m_startError = std::current_exception();
        }
        while (Serve() && !m_startError) {
        }
        m_run.reset();
        HOST::Screen::SetModalLoop({});
        HOST::SetAssertionSink({});
        // The test may be waiting for the host to start.
        const std::lock_guard lock(m_mutex);
        m_waiting = true;
        ++m_waits;
        m_changed.notify_all();
    }

    /// Waits for work and runs it; false once the host is to quit.
    bool Serve() {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_waiting = true;
            ++m_waits;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_work || m_quit; });
            if (!m_work) {
                return false;
            }
            work = std::exchange(m_work, {});
            m_waiting = false;
        }
        work();
        return true;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_work;
    bool m_waiting = false;
    long long m_waits = 0;
    bool m_quit = false;
    std::vector<std::string> m_assertions;

    // The host's own, touched only on its thread.
    std::unique_ptr<HOST::Console::HostRunC> m_run;
    std::exception_ptr m_startError;
    int m_modalDepth = 0;

    std::thread m_thread; // last: it starts when all the rest is there
};

std::filesystem::path MakeDataFolder() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("field-") + (test != nullptr ? test->name() : "test") + "-XXXXXX";
    std::replace(name.begin(), name.end(), '/', '_');
    std::string folder = (std::filesystem::path(testing::TempDir()) / name).string();
    if (mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("cannot make a data folder in " + testing::TempDir());
    }
    return folder;
}

} // namespace

std::string ReadExample(const std::string& name) {
    std::ifstream in(std::filesystem::path(SOURCE_DIR) / "Examples" / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FieldTest::HostC {
public:
    HostC() : m_folder(MakeDataFolder()) { Start(); }
    ~HostC() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    void Start() { m_thread = std::make_unique<HostThreadC>(m_folder); }
    /// Fails the test for a box left open and for assertion reports that it hasn't taken.
    void Stop() {
        if (!m_thread) {
            return;
        }
        std::optional<HOST::Screen::BoxT> box;
        m_thread->Hand([&] { box = HOST::Screen::Capture().box; });
        if (box) {
            ADD_FAILURE() << "a message box is left open: " << box->text.ToUtf8();
        }
        // Also what the shutdown reports.
        m_thread->Quit();
        const auto reports = m_thread->TakeAssertions();
        m_thread.reset();
        for (const std::string& report : reports) {
            ADD_FAILURE() << "an assertion report that the test has not taken: " << report;
        }
    }

    /// Runs a command on the host. When it opens a box, it returns nothing at once; what is wrong with the rest of the
    /// command, once the box has been answered, fails the test then.
    std::optional<std::string> Run(const std::string& command, std::function<std::optional<std::string>()> work) {
        auto outcome = std::make_shared<OutcomeT>();
        outcome->command = command;
        Thread().Hand([outcome, work = std::move(work)] {
            outcome->wrong = work();
            outcome->finished = true;
        });
        std::erase_if(m_unfinished, [](const std::shared_ptr<OutcomeT>& earlier) {
            if (earlier->finished && earlier->wrong) {
                ADD_FAILURE() << "'" << earlier->command << "', once its box was answered: " << *earlier->wrong;
            }
            return earlier->finished;
        });
        if (!outcome->finished) {
            m_unfinished.push_back(outcome);
            return std::nullopt;
        }
        return outcome->wrong;
    }

    HostThreadC& Thread() {
        if (!m_thread) {
            throw std::logic_error("the host is not running");
        }
        return *m_thread;
    }
    const std::filesystem::path& GetFolder() const { return m_folder; }

private:
    /// A command's work, which outlives the call that handed it over while a box it opened stays open.
    struct OutcomeT {
        std::string command;
        bool finished = false;
        std::optional<std::string> wrong;
    };

    std::filesystem::path m_folder;
    std::unique_ptr<HostThreadC> m_thread;
    std::vector<std::shared_ptr<OutcomeT>> m_unfinished;
};

FieldTest::FieldTest() : m_host(std::make_unique<HostC>()) {}

FieldTest::~FieldTest() = default;

void FieldTest::Do(const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (const auto wrong = Try(line)) {
            const std::string report = "'" + line + "': " + *wrong + "\n" + Screen();
            ADD_FAILURE() << report;
            throw std::runtime_error("the script stopped at " + line);
        }
    }
}

std::optional<std::string> FieldTest::Try(const std::string& command) {
    HostThreadC& host = m_host->Thread();
    return m_host->Run(command, [command, &host]() -> std::optional<std::string> {
        if (auto wrong = HOST::Console::CommandsC(host.GetRun().GetPlugins()).Run(command, std::cout)) {
            return wrong;
        }
        if (host.IsInBox()) {
            return std::nullopt;
        }
        HOST::Screen::AfterEvent();
        return HOST::Console::Settle();
    });
}

void FieldTest::DoWithoutWaiting(const std::string& command) {
    HostThreadC& host = m_host->Thread();
    const auto wrong = m_host->Run(command, [command, &host]() -> std::optional<std::string> {
        if (auto wrong = HOST::Console::CommandsC(host.GetRun().GetPlugins()).Run(command, std::cout)) {
            return wrong;
        }
        if (!host.IsInBox()) {
            HOST::Screen::AfterEvent();
            HOST::Console::RunUntilMeasuring();
        }
        return std::nullopt;
    });
    if (wrong) {
        ADD_FAILURE() << "'" << command << "': " << *wrong << "\n" << Screen();
        throw std::runtime_error("the script stopped at " + command);
    }
}

void FieldTest::Call(std::function<void()> work) {
    HostThreadC& host = m_host->Thread();
    const auto wrong = m_host->Run("a call", [work = std::move(work), &host]() -> std::optional<std::string> {
        work();
        if (host.IsInBox()) {
            return std::nullopt;
        }
        HOST::Screen::AfterEvent();
        return HOST::Console::Settle();
    });
    if (wrong) {
        ADD_FAILURE() << *wrong;
    }
}

std::string FieldTest::Screen() {
    std::string screen;
    m_host->Thread().Hand([&] { screen = HOST::Console::PrintScreen(HOST::Screen::Capture()); });
    return screen;
}

std::string FieldTest::Value(const std::string& caption) {
    std::optional<std::string> value;
    m_host->Thread().Hand([&] {
        for (const HOST::Screen::LineT& line : HOST::Screen::Capture().lines) {
            if (!value && line.caption == StringC::FromUtf8(caption)) {
                value = line.value.ToUtf8();
            }
        }
    });
    if (!value) {
        ADD_FAILURE() << "no line '" << caption << "' on the screen\n" << Screen();
    }
    return value.value_or("");
}

bool FieldTest::Offers(const std::string& key) {
    const auto wanted = HOST::Console::FindKey(key);
    EXPECT_TRUE(wanted) << "no such key: " << key;
    bool offered = false;
    m_host->Thread().Hand([&] {
        for (const HOST::Screen::KeyLabelT& label : HOST::Screen::Capture().keys) {
            offered = offered || label.key == wanted;
        }
    });
    return offered;
}

bool FieldTest::IsBoxOpen() {
    bool open = false;
    m_host->Thread().Hand([&] { open = HOST::Screen::IsBoxOpen(); });
    return open;
}

std::vector<std::string> FieldTest::TakeAssertions() { return m_host->Thread().TakeAssertions(); }

void FieldTest::Restart(const std::function<void()>& meanwhile) {
    m_host->Stop();
    if (meanwhile) {
        meanwhile();
    }
    m_host->Start();
}

const std::filesystem::path& FieldTest::DataFolder() const { return m_host->GetFolder(); }
