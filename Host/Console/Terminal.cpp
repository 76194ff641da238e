#include "Terminal.h"

#include "Commands.h"
#include "Core/Services.h"
#include "GEO_Angles.h"
#include "HFX_Commands.h"
#include "HostRun.h"
#include "Instrument/Simulator.h"
#include "ScreenText.h"
#include "Script.h"

#include <chrono>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cwchar>
#include <exception>
#include <fstream>
#include <iostream>
#include <langinfo.h>
#include <sstream>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace HOST::Console {

namespace {

namespace Exit {
enum : int { Done = 0, Failed = 1, BySignal = 128 };
}

/// How long the terminal waits for a key before it looks at the clock again, in milliseconds: the screen is redrawn at
/// most this often.
constexpr int KeyTimeout = 50;
/// How long an Esc waits for the key that would make it Alt+key, in milliseconds.
constexpr int EscapeDelay = 25;
constexpr int PanelWidth = 28;
/// The row of the instrument's panel that says what it is doing.
constexpr int ActivityRow = 7;
constexpr int NarrowestWithPanel = 60;
constexpr wint_t Escape = 27;
constexpr wint_t Tab = '\t';
constexpr wint_t Return = '\n';
constexpr wint_t Backspace = 127;
constexpr wint_t CommandKey = ':';
constexpr wint_t NextTargetKey = 't';

/// What the keys do, in the 80 columns that the screen is drawn for: on a page, and in the menu.
constexpr const wchar_t* Help = L"F1-6 Shift+F1-6 (Alt+1-6 F7-12) Esc Tab arrows Enter | : command | t next prism";
constexpr const wchar_t* MenuHelp = L"arrows Enter: start | Esc: quit | :job NAME: the current job | t next prism";

/// The function keys, as the terminal reports them. Terminals that keep F1 to F6 for themselves leave Alt+1 to Alt+6;
/// F7 to F12 stand in for the shifted keys where Shift+F1 to Shift+F6 don't come through as F13 to F18.
struct FunctionKeyT {
    int code;
    GUI::Key key;
};

const FunctionKeyT FunctionKeys[] = {
    {KEY_F(1), GUI::Key::F1},       {KEY_F(2), GUI::Key::F2},       {KEY_F(3), GUI::Key::F3},
    {KEY_F(4), GUI::Key::F4},       {KEY_F(5), GUI::Key::F5},       {KEY_F(6), GUI::Key::F6},
    {KEY_F(7), GUI::Key::ShiftF1},  {KEY_F(8), GUI::Key::ShiftF2},  {KEY_F(9), GUI::Key::ShiftF3},
    {KEY_F(10), GUI::Key::ShiftF4}, {KEY_F(11), GUI::Key::ShiftF5}, {KEY_F(12), GUI::Key::ShiftF6},
    {KEY_F(13), GUI::Key::ShiftF1}, {KEY_F(14), GUI::Key::ShiftF2}, {KEY_F(15), GUI::Key::ShiftF3},
    {KEY_F(16), GUI::Key::ShiftF4}, {KEY_F(17), GUI::Key::ShiftF5}, {KEY_F(18), GUI::Key::ShiftF6},
};

std::optional<GUI::Key> FunctionKeyOf(int code) {
    for (const FunctionKeyT& entry : FunctionKeys) {
        if (entry.code == code) {
            return entry.key;
        }
    }
    return std::nullopt;
}

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

/// A crash leaves no time for good order, but the observer gets the terminal back.
void OnCrashSignal(int signal) {
    endwin();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

/// The terminal in the observer's mode from construction to destruction, whichever way the program goes out.
class CursesC {
public:
    CursesC() {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            std::signal(signal, OnStopSignal);
        }
        for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
            std::signal(signal, OnCrashSignal);
        }
        m_previousTerminate = std::set_terminate([] {
            endwin();
            std::abort();
        });
        initscr();
        cbreak();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        set_escdelay(EscapeDelay);
        timeout(KeyTimeout);
        curs_set(0);
    }
    CursesC(const CursesC&) = delete;
    CursesC& operator=(const CursesC&) = delete;
    ~CursesC() {
        endwin();
        std::set_terminate(m_previousTerminate);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
            std::signal(signal, SIG_DFL);
        }
    }

private:
    std::terminate_handler m_previousTerminate;
};

/// Columns that a character takes; a control character is shown as one.
int ColumnsOf(wchar_t character) {
    const int columns = wcwidth(character);
    return columns < 0 ? 1 : columns;
}

int ColumnsOf(const std::wstring& text) {
    int columns = 0;
    for (const wchar_t character : text) {
        columns += ColumnsOf(character);
    }
    return columns;
}

/// Between the columns of a table.
constexpr const wchar_t* ColumnGap = L"  ";

/// Draws at most `width` columns of the text, so that wide characters line up, and fills the rest with blanks.
void Put(int row, int column, int width, const std::wstring& text, attr_t attributes = A_NORMAL) {
    if (width <= 0) {
        return;
    }
    attron(attributes);
    move(row, column);
    int used = 0;
    for (const wchar_t character : text) {
        const int columns = ColumnsOf(character);
        if (used + columns > width) {
            break;
        }
        const wchar_t shown[2] = {wcwidth(character) < 0 ? L'?' : character, L'\0'};
        addwstr(shown);
        used += columns;
    }
    for (; used < width; ++used) {
        addch(' ');
    }
    attroff(attributes);
}

/// Splits the text into rows of at most `width` columns, at blanks where it can.
std::vector<std::wstring> Wrap(const std::wstring& text, int width) {
    std::vector<std::wstring> rows;
    std::wstring row;
    int used = 0;
    std::size_t lastBlank = std::wstring::npos;
    for (const wchar_t character : text) {
        const int columns = ColumnsOf(character);
        if (used + columns > width && !row.empty()) {
            if (lastBlank != std::wstring::npos && character != L' ') {
                const std::wstring rest = row.substr(lastBlank + 1);
                rows.push_back(row.substr(0, lastBlank));
                row = rest;
            } else {
                rows.push_back(row);
                row.clear();
            }
            used = 0;
            for (const wchar_t kept : row) {
                used += ColumnsOf(kept);
            }
            lastBlank = std::wstring::npos;
            if (character == L' ') {
                continue;
            }
        }
        if (character == L' ') {
            lastBlank = row.size();
        }
        row += character;
        used += columns;
    }
    rows.push_back(row);
    return rows;
}

/// An angle as the instrument's own display shows it, in whole seconds.
std::wstring AngleText(double radians) {
    const long long seconds = std::llround(GEO::NormalizeAngle(radians) / GEO::ArcSecond);
    constexpr long long PerMinute = 60;
    constexpr long long PerDegree = 3600;
    return StringC::Format(L"%3d°%02d'%02d\"", seconds / PerDegree, seconds % PerDegree / PerMinute,
                           seconds % PerMinute)
        .GetWide();
}

/// The line that the observer is typing at the foot of the screen: a command, or a value for a line of the page.
struct PromptT {
    std::wstring label;
    std::wstring text;
    std::optional<StringC> caption; ///< the line that gets the value; none for a command
    /// The old value of the line, marked: typing replaces it, the arrows keep it for editing.
    bool marked = false;
};

class TerminalC {
public:
    explicit TerminalC(const HostRunC& host) : m_commands(host.GetPlugins()) {
        SetAssertionSink([this](const std::string& report) {
            m_reports.push_back(report);
            m_message = StringC::FromUtf8(report).GetWide();
        });
        Screen::SetModalLoop([this] { RunModalLoop(); });
        // A long callback, such as an export, shows its progress as it goes.
        Screen::SetRepaint([this] { Draw(); });
    }
    TerminalC(const TerminalC&) = delete;
    TerminalC& operator=(const TerminalC&) = delete;
    ~TerminalC() {
        Screen::SetRepaint({});
        Screen::SetModalLoop({});
        SetAssertionSink({});
    }

    /// Until the observer quits in the menu, or a signal comes.
    void Run() {
        m_start = std::chrono::steady_clock::now();
        m_clockAtStart = ClockC::Instance().GetNow();
        RunLoop(false);
    }

    /// Reported while the terminal was open, for standard error once it is closed.
    const std::vector<std::string>& GetReports() const { return m_reports; }

private:
    bool IsStopping() const { return m_quit || stopSignal != 0; }

    void RunLoop(bool modal) {
        while (!IsStopping() && (!modal || Screen::IsBoxOpen())) {
            KeepTime(modal);
            Draw();
            wint_t key = 0;
            const int kind = get_wch(&key);
            if (kind == ERR) {
                continue;
            }
            HandleKey(key, kind == KEY_CODE_YES);
            if (m_modalDepth == 0) {
                Screen::AfterEvent();
            }
        }
    }

    void RunModalLoop() {
        ++m_modalDepth;
        RunLoop(true);
        if (const auto box = Screen::Capture().box) {
            // Quitting with the box open: the plug-in's callback unwinds as when the host shuts down.
            Screen::Answer(box->question ? GUI::Answer::No : GUI::Answer::Yes);
        }
        --m_modalDepth;
    }

    /// Brings the host's clock up to the real one, firing what is due. While a box is open timers wait, and time only
    /// passes.
    void KeepTime(bool modal) {
        ClockC& clock = ClockC::Instance();
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start);
        const long long now = m_clockAtStart + elapsed.count();
        while (!modal && !IsStopping() && clock.FireNext(now)) {
            if (m_modalDepth == 0) {
                Screen::AfterEvent();
            }
        }
        if (clock.GetNow() < now) {
            clock.Pass(now - clock.GetNow());
        }
    }

    void Report(const std::optional<std::string>& wrong) {
        if (wrong) {
            m_message = StringC::FromUtf8(*wrong).GetWide();
        }
    }

    void HandleKey(wint_t key, bool special) {
        m_message.clear();
        if (m_prompt) {
            EditPrompt(key, special);
            return;
        }
        if (key == CommandKey && !special) {
            m_prompt = PromptT{L":", L"", std::nullopt};
            return;
        }
        if (key == NextTargetKey && !special) {
            AimAtNextTarget();
            return;
        }
        if (Screen::IsBoxOpen()) {
            HandleBoxKey(key, special);
            return;
        }
        if (!Screen::IsApplicationOpen()) {
            HandleMenuKey(key, special);
            return;
        }
        HandlePageKey(key, special);
    }

    void HandleBoxKey(wint_t key, bool special) {
        const auto box = Screen::Capture().box;
        const bool yes = !special && (key == Return || key == '\r' || key == 'y');
        const bool no = !special && (key == Escape || key == 'n');
        if (yes || (no && !box->question)) {
            Report(Screen::Answer(GUI::Answer::Yes));
        } else if (no) {
            Report(Screen::Answer(GUI::Answer::No));
        }
    }

    void HandleMenuKey(wint_t key, bool special) {
        const auto menu = Screen::Capture().menu;
        if (special && key == KEY_UP) {
            m_menuRow = std::max(0, m_menuRow - 1);
        } else if (special && key == KEY_DOWN) {
            m_menuRow = std::min(static_cast<int>(menu.size()) - 1, m_menuRow + 1);
        } else if (!special && (key == Return || key == '\r') && m_menuRow < static_cast<int>(menu.size())) {
            RunCommand("command " + std::to_string(menu[static_cast<std::size_t>(m_menuRow)].first));
        } else if (!special && key == Escape) {
            m_quit = true;
        }
    }

    void HandlePageKey(wint_t key, bool special) {
        if (special) {
            if (const auto functionKey = FunctionKeyOf(static_cast<int>(key))) {
                Report(Screen::PressKey(*functionKey));
            } else if (key == KEY_UP || key == KEY_DOWN) {
                const int step = key == KEY_UP ? -1 : 1;
                // The arrows move the row that the page reads; a page that only shows, such as a map with its
                // legend, scrolls instead.
                if (!Screen::MoveCurrent(step)) {
                    m_scroll = step < 0 && m_scroll == 0 ? 0 : m_scroll + step;
                }
            } else if (key == KEY_LEFT || key == KEY_RIGHT) {
                StepList(key == KEY_LEFT ? -1 : 1);
            } else if (key == KEY_ENTER) {
                EditLine();
            }
            return;
        }
        if (key == Escape) {
            // Alt+1 to Alt+6 come as Esc and the digit.
            wint_t next = 0;
            timeout(0);
            const int kind = get_wch(&next);
            timeout(KeyTimeout);
            if (kind == OK && next >= '1' && next <= '6') {
                Report(Screen::PressKey(static_cast<GUI::Key>(next - '1')));
            } else {
                Report(Screen::PressEsc());
            }
        } else if (key == Tab) {
            Report(Screen::NextTab());
        } else if (key == Return || key == '\r') {
            EditLine();
        }
    }

    /// The editable lines of the page, by their captions.
    static std::vector<const Screen::LineT*> EditableLines(const Screen::ViewT& view) {
        std::vector<const Screen::LineT*> lines;
        for (const Screen::LineT& line : view.lines) {
            if (line.editable && !line.caption.IsEmpty()) {
                lines.push_back(&line);
            }
        }
        return lines;
    }

    /// The line under the cursor: the page's focus, which the arrows move.
    static const Screen::LineT* CursorLine(const Screen::ViewT& view) {
        const auto lines = EditableLines(view);
        for (const Screen::LineT* line : lines) {
            if (line->focused) {
                return line;
            }
        }
        return nullptr;
    }

    void StepList(int step) {
        const Screen::ViewT view = Screen::Capture();
        const Screen::LineT* line = CursorLine(view);
        if (line == nullptr || line->kind != Screen::LineKindT::List || line->items.empty()) {
            return;
        }
        int selected = 0;
        for (std::size_t i = 0; i < line->items.size(); ++i) {
            selected = line->items[i] == line->value ? static_cast<int>(i) : selected;
        }
        const int count = static_cast<int>(line->items.size());
        Report(Screen::Choose(line->caption, (selected + step + count) % count + 1));
    }

    void EditLine() {
        const Screen::ViewT view = Screen::Capture();
        const Screen::LineT* line = CursorLine(view);
        if (line == nullptr) {
            return;
        }
        if (line->kind == Screen::LineKindT::CheckBox) {
            Report(Screen::Enter(line->caption, line->value == StringC(L"yes") ? L"no" : L"yes"));
        } else if (line->kind == Screen::LineKindT::List) {
            StepList(1);
        } else {
            m_prompt =
                PromptT{line->caption.GetWide() + L": ", line->value.GetWide(), line->caption, !line->value.IsEmpty()};
        }
    }

    void EditPrompt(wint_t key, bool special) {
        if (!special && key == Escape) {
            m_prompt.reset();
        } else if ((special && key == KEY_ENTER) || (!special && (key == Return || key == '\r'))) {
            const PromptT prompt = *std::exchange(m_prompt, std::nullopt);
            if (prompt.caption) {
                Report(Screen::Enter(*prompt.caption, prompt.text));
            } else {
                RunCommand(StringC(prompt.text).ToUtf8());
            }
        } else if ((special && key == KEY_BACKSPACE) || (!special && (key == Backspace || key == '\b'))) {
            if (std::exchange(m_prompt->marked, false)) {
                m_prompt->text.clear();
            } else if (!m_prompt->text.empty()) {
                m_prompt->text.pop_back();
            }
        } else if (special && (key == KEY_LEFT || key == KEY_RIGHT || key == KEY_HOME || key == KEY_END)) {
            m_prompt->marked = false;
        } else if (!special && std::iswprint(key)) {
            if (std::exchange(m_prompt->marked, false)) {
                m_prompt->text.clear();
            }
            m_prompt->text += static_cast<wchar_t>(key);
        }
    }

    void RunCommand(const std::string& line) {
        std::ostringstream printed;
        Report(m_commands.Run(line, printed));
    }

    void AimAtNextTarget() {
        const std::vector<StringC> names = Simulator::GetTargetNames();
        if (names.empty()) {
            m_message = L"no prism on the site";
            return;
        }
        const StringC inSight = Simulator::GetTargetInSight();
        std::size_t next = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            next = names[i] == inSight ? (i + 1) % names.size() : next;
        }
        Simulator::AimAt(names[next]);
    }

    void Draw() {
        const Screen::ViewT view = Screen::Capture();
        int rows = 0;
        int columns = 0;
        getmaxyx(stdscr, rows, columns);
        erase();
        const bool panel = columns >= NarrowestWithPanel;
        const int pageWidth = panel ? columns - PanelWidth - 1 : columns;

        std::wstring title = view.application.GetWide();
        title += (title.empty() || view.title.IsEmpty() ? L"" : L" - ") + view.title.GetWide();
        Put(0, 0, columns, L" " + (title.empty() ? std::wstring(L"Applications") : title), A_REVERSE);
        std::wstring tabs;
        for (std::size_t i = 0; i < view.tabs.size(); ++i) {
            const bool active = static_cast<int>(i) == view.activeTab;
            tabs += (active ? L"[" : L" ") + view.tabs[i].GetWide() + (active ? L"]" : L" ");
        }
        Put(1, 0, pageWidth, tabs, A_BOLD);

        // A walk offers more keys than 80 columns hold: the bar then takes a second row from the page.
        std::vector<std::wstring> keyRows(1);
        for (const Screen::KeyLabelT& label : view.keys) {
            const std::wstring key = StringC::FromUtf8(KeyName(label.key)).GetWide() + L" " + label.label.GetWide();
            if (!keyRows.back().empty() && ColumnsOf(keyRows.back() + key) > columns) {
                keyRows.emplace_back();
            }
            keyRows.back() += key + L"  ";
        }
        const int extraRows = static_cast<int>(keyRows.size()) - 1;
        DrawPage(view, 2, rows - 5 - extraRows, pageWidth);
        if (panel) {
            DrawInstrument(1, pageWidth + 1, rows - 3 - extraRows);
        }
        Put(rows - 3 - extraRows, 0, columns, m_message.empty() ? view.status.GetWide() : m_message, A_BOLD);
        for (std::size_t row = 0; row < keyRows.size(); ++row) {
            Put(rows - 2 - extraRows + static_cast<int>(row), 0, columns, keyRows[row], A_REVERSE);
        }
        if (m_prompt) {
            Put(rows - 1, 0, columns, m_prompt->label + m_prompt->text + L"_");
            if (m_prompt->marked) {
                const int label = ColumnsOf(m_prompt->label);
                Put(rows - 1, label, std::min(ColumnsOf(m_prompt->text), columns - label), m_prompt->text, A_REVERSE);
            }
        } else {
            Put(rows - 1, 0, columns, view.menu.empty() ? Help : MenuHelp, A_DIM);
        }
        if (view.box) {
            DrawBox(*view.box, rows, columns);
        }
        refresh();
    }

    void DrawPage(const Screen::ViewT& view, int top, int height, int width) {
        std::vector<std::pair<std::wstring, attr_t>> shown;
        std::size_t cursorRow = 0;
        for (std::size_t i = 0; i < view.menu.size(); ++i) {
            const bool current = static_cast<int>(i) == m_menuRow;
            cursorRow = current ? shown.size() : cursorRow;
            shown.emplace_back(view.menu[i].second.GetWide(), current ? A_REVERSE : A_NORMAL);
        }
        const Screen::LineT* cursor = CursorLine(view);
        for (const Screen::LineT& line : view.lines) {
            std::wstring text =
                line.caption.IsEmpty() ? line.value.GetWide() : line.caption.GetWide() + L": " + line.value.GetWide();
            if (line.kind == Screen::LineKindT::List && line.editable) {
                text += L" <>";
            }
            const bool current = &line == cursor;
            cursorRow = current ? shown.size() : cursorRow;
            shown.emplace_back(text, current ? A_REVERSE : line.editable ? A_BOLD : A_NORMAL);
        }
        const std::vector<int> columnWidths = ColumnWidths(view.table);
        for (std::size_t row = 0; row < view.table.size(); ++row) {
            std::wstring text;
            for (std::size_t column = 0; column < view.table[row].size(); ++column) {
                const std::wstring cell = view.table[row][column].GetWide();
                text += cell + std::wstring(static_cast<std::size_t>(columnWidths[column] - ColumnsOf(cell)), L' ');
                text += ColumnGap;
            }
            const bool current = row > 0 && static_cast<int>(row) - 1 == view.currentRow;
            cursorRow = current ? shown.size() : cursorRow;
            shown.emplace_back(text, row == 0 ? A_UNDERLINE : current ? A_REVERSE : A_NORMAL);
        }
        if (height <= 0) {
            return;
        }
        const auto rows = static_cast<std::size_t>(height);
        // A new page starts at its top.
        const std::wstring page =
            view.application.GetWide() + L"\n" + view.title.GetWide() + L"\n" + std::to_wstring(view.activeTab);
        if (page != m_scrolledPage) {
            m_scrolledPage = page;
            m_scroll = 0;
        }
        m_scroll = std::min(m_scroll, shown.size() > rows ? shown.size() - rows : 0);
        // Scrolled so that the cursor stays in sight; a page without one as the arrows moved it.
        const bool hasCursor = !view.menu.empty() || cursor != nullptr || view.table.size() > 1;
        if (hasCursor && cursorRow < m_scroll) {
            m_scroll = cursorRow;
        } else if (hasCursor && cursorRow >= m_scroll + rows) {
            m_scroll = cursorRow - rows + 1;
        }
        const std::size_t first = m_scroll;
        for (std::size_t row = 0; row < rows && first + row < shown.size(); ++row) {
            const auto& [text, attributes] = shown[first + row];
            Put(top + static_cast<int>(row), 0, width, L" " + text, attributes);
        }
        // Where lines lie beyond the edges, an arrow at the right says so.
        if (first > 0) {
            Put(top, width - 1, 1, L"\u25B2", A_BOLD);
        }
        if (first + rows < shown.size()) {
            Put(top + height - 1, width - 1, 1, L"\u25BC", A_BOLD);
        }
    }

    /// The widest cell of each column, in terminal columns, so that the columns line up whatever the names.
    static std::vector<int> ColumnWidths(const std::vector<std::vector<StringC>>& table) {
        std::vector<int> widths;
        for (const std::vector<StringC>& cells : table) {
            widths.resize(std::max(widths.size(), cells.size()), 0);
            for (std::size_t column = 0; column < cells.size(); ++column) {
                widths[column] = std::max(widths[column], ColumnsOf(cells[column].GetWide()));
            }
        }
        return widths;
    }

    void DrawInstrument(int top, int left, int bottom) {
        using FaceT = SDI::QVRMeasDataC::FaceKindT;
        const SDI::QVRMeasDataC reading = Simulator::GetDisplay();
        const StringC inSight = Simulator::GetTargetInSight();
        const std::wstring distance = reading.Has(SDI::QVRMeasDataC::DistanceValid)
                                          ? StringC::Format(L"%11.3f m", reading.GetSlopeDistance()).GetWide()
                                          : std::wstring(L"      -----");
        const std::wstring rows[] = {
            L"Instrument",
            reading.GetFace() == FaceT::FaceI ? L"Face I" : L"Face II",
            L"Hz  " + AngleText(reading.GetHz()),
            L"V   " + AngleText(reading.GetV()),
            L"SD  " + distance,
            L"In sight: " + (inSight.IsEmpty() ? std::wstring(L"-") : inSight.GetWide()),
            L"",
            ActivityText(Simulator::GetActivity()),
        };
        for (int row = top; row < bottom; ++row) {
            mvaddch(row, left - 1, ACS_VLINE);
        }
        for (int i = 0; i < static_cast<int>(std::size(rows)) && top + i < bottom; ++i) {
            // The face stands out: it decides how every reading is to be read; and so does the work in progress.
            Put(top + i, left, PanelWidth, L" " + rows[i], i == 1 || i == ActivityRow ? A_BOLD : A_NORMAL);
        }
    }

    /// As the instrument's own display says what it is doing while it works: a shot takes seconds, a walk minutes.
    static std::wstring ActivityText(Simulator::ActivityT activity) {
        using Simulator::ActivityT;
        switch (activity) {
        case ActivityT::Turning:
            return L"Turning...";
        case ActivityT::Aiming:
            return L"Aiming at the prism...";
        case ActivityT::MeasuringDistance:
            return L"Measuring the distance...";
        case ActivityT::Recording:
            return L"Reading the circles...";
        case ActivityT::MeasuringHeight:
            return L"Measuring its height...";
        case ActivityT::Idle:
            break;
        }
        return L"";
    }

    static void DrawBox(const Screen::BoxT& box, int rows, int columns) {
        const int width = std::min(columns - 4, 60);
        const std::vector<std::wstring> text = Wrap(box.text.GetWide(), width - 4);
        const int height = static_cast<int>(text.size()) + 4;
        const int top = std::max(0, (rows - height) / 2);
        const int left = std::max(0, (columns - width) / 2);
        // A frame sets the box off from the page that lies under it.
        for (int row = 1; row < height - 1; ++row) {
            Put(top + row, left + 1, width - 2, L"", A_REVERSE);
        }
        attron(A_REVERSE);
        mvaddch(top, left, ACS_ULCORNER);
        mvhline(top, left + 1, ACS_HLINE, width - 2);
        mvaddch(top, left + width - 1, ACS_URCORNER);
        mvvline(top + 1, left, ACS_VLINE, height - 2);
        mvvline(top + 1, left + width - 1, ACS_VLINE, height - 2);
        mvaddch(top + height - 1, left, ACS_LLCORNER);
        mvhline(top + height - 1, left + 1, ACS_HLINE, width - 2);
        mvaddch(top + height - 1, left + width - 1, ACS_LRCORNER);
        attroff(A_REVERSE);
        for (std::size_t i = 0; i < text.size(); ++i) {
            Put(top + 1 + static_cast<int>(i), left + 2, width - 4, text[i], A_REVERSE);
        }
        Put(top + height - 2, left + 2, width - 4, box.question ? L"Enter/y = Yes    Esc/n = No" : L"Enter = OK",
            A_REVERSE | A_BOLD);
    }

    CommandsC m_commands;
    std::vector<std::string> m_reports;
    std::wstring m_message;
    std::optional<PromptT> m_prompt;
    /// The first line shown of a page without editable lines, and the page it belongs to.
    std::size_t m_scroll = 0;
    std::wstring m_scrolledPage;
    int m_menuRow = 0;
    int m_modalDepth = 0;
    bool m_quit = false;
    std::chrono::steady_clock::time_point m_start;
    long long m_clockAtStart = 0;
};

/// The terminal needs a UTF-8 locale to show Japanese; the environment's, or the plain UTF-8 one.
void UseUtf8() {
    std::setlocale(LC_ALL, "");
    if (std::string(nl_langinfo(CODESET)) != "UTF-8") {
        std::setlocale(LC_ALL, "C.UTF-8");
    }
}

} // namespace

int RunTerminal(const HostRunC& host, const std::filesystem::path& scene) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        std::cerr << "fieldhost: without --script it needs a terminal\n";
        return Exit::Failed;
    }
    {
        std::ifstream in(scene);
        if (!in) {
            std::cerr << scene.string() << ": cannot be read\n";
            return Exit::Failed;
        }
        ScriptReaderC reader(host, std::cout, std::cerr);
        if (!reader.Run(in, scene.string()) || reader.HasFailed()) {
            return Exit::Failed;
        }
    }
    UseUtf8();
    std::vector<std::string> reports;
    {
        const CursesC curses;
        TerminalC terminal(host);
        terminal.Run();
        // While the terminal still takes the assertion reports: closing may report too.
        host.CloseApplication();
        reports = terminal.GetReports();
    }
    for (const std::string& report : reports) {
        std::cerr << report << '\n';
    }
    if (stopSignal != 0) {
        // As a shell reports a program ended by the signal, though the host has shut down in good order.
        return Exit::BySignal + stopSignal;
    }
    return reports.empty() ? Exit::Done : Exit::Failed;
}

} // namespace HOST::Console
