/*
 * Implements the lines of a page, the values behind them and the tables, along with the reading
 * and writing of angles and numbers. A ComboLineCtrlC owns one ValueC, made to suit its kind.
 * Typed text goes to Enter, which returns false and leaves the stored value alone when it refuses;
 * for numbers it parses, checks the range and then stores. GetText goes the other way, with angles
 * held in radians and shown in degrees, minutes and seconds. Text controls ask FrameC's state for
 * a repaint, at limited intervals.
 */
#include "GUI_Controls.h"

#include "GEO_Angles.h"
#include "GUI_Dialogs.h"
#include "Gui/Frame.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>

using HOST::Gui::FrameC;

namespace {

// Both ends belong to the range. They use the unit of the stored value, so radians for an angle.
struct RangeT {
    double least;
    double most;
};

/// What an observer can sensibly enter, by the kind of line, until a page narrows it.
RangeT DefaultRange(GUI::LineKindT kind) {
    using GUI::LineKindT;
    switch (kind) {
    case LineKindT::Angle:
        return {0.0, GEO::FullCircle};
    case LineKindT::Distance:
        return {0.0, 100000.0}; // metres, beyond any distance meter's reach
    case LineKindT::Height:
        return {-10000.0, 10000.0}; // metres
    case LineKindT::Pressure:
        return {300.0, 1200.0}; // hPa, from high mountains to below sea level
    case LineKindT::Temperature:
        return {-50.0, 70.0}; // °C, where an instrument can work at all
    default:
        // The negated max is the lowest double; min() would be the smallest positive one.
        return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    }
}

constexpr int MetreDecimals = 3;
constexpr int AtmosphereDecimals = 1;
constexpr long long SecondsPerDegree = 3600;
constexpr long long SecondsPerMinute = 60;
constexpr double DegreesPerRadian = 180.0 / GEO::Pi;
constexpr double FullCircleDegrees = 360.0;
constexpr long long FullCircleSeconds = 360 * SecondsPerDegree;

std::wstring Trimmed(const std::wstring& text) {
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) {
        return {};
    }
    // A character other than a blank or tab was found above, so the second search cannot fail.
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// True for an empty text as well; ParseAngle relies on this for "5." and ".3" and checks for
// emptiness itself.
bool IsDigits(const std::wstring& text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

/// D.MMSS, as the keyboard of a total station takes an angle: 90.3015 is 90°30'15"; digits after the seconds are their
/// decimals. Minutes and seconds must lie below 60.
std::optional<double> ParseAngle(const std::wstring& typed) {
    std::wstring text = typed;
    double sign = 1.0;
    // The sign is taken off first and applied at the end, since in -0.3000 the degrees are zero
    // and could not carry it.
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        sign = text.front() == L'-' ? -1.0 : 1.0;
        text.erase(0, 1);
    }
    const auto point = text.find(L'.');
    // Without a point the position is npos and substr returns the whole text.
    const std::wstring degrees = text.substr(0, point);
    std::wstring fraction = point == std::wstring::npos ? L"" : text.substr(point + 1);
    // One side of the point may be empty, but not both, so "." and a lone sign are refused.
    if ((degrees.empty() && fraction.empty()) || !IsDigits(degrees) || !IsDigits(fraction) || degrees.size() > 6) {
        return std::nullopt;
    }
    // Missing digits count as zeros on the right: 90.3 becomes 90.3000 and means 30 minutes, not
    // 3.
    fraction.resize(std::max<std::size_t>(fraction.size(), 4), L'0');
    const double minutes = std::stod(fraction.substr(0, 2));
    // From 90.301525 the fraction 301525 gives 30 minutes and "15" + "." + "25" + "0", or 15.25
    // seconds. The added zero keeps a digit behind the point when there are no decimals.
    const double seconds = std::stod(fraction.substr(2, 2) + L"." + fraction.substr(4) + L"0");
    if (minutes >= 60.0 || seconds >= 60.0) {
        return std::nullopt;
    }
    const double whole = degrees.empty() ? 0.0 : std::stod(degrees);
    // 90.3015 adds up to 90 + 0.5 + 0.0041667 degrees, which the last division turns into radians.
    return sign * (whole + minutes / 60.0 + seconds / 3600.0) / DegreesPerRadian;
}

std::optional<double> ParseNumber(const std::wstring& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    // The number must reach the end of the text, so "1.5m" is refused. Overflow, "inf" and "nan"
    // fail the second test.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

StringC AngleText(double radians) {
    const double degrees = radians * DegreesPerRadian;
    // The whole angle is rounded once, to seconds, so no part can read 60: 89.99999° gives
    // 323999.964, then 324000, and shows as 90°00'00".
    long long total = std::llround(std::fabs(degrees) * static_cast<double>(SecondsPerDegree));
    if (total == FullCircleSeconds && std::fabs(degrees) < FullCircleDegrees) {
        total = 0; // a direction just short of north reads north, not 360°
    }
    // The sign is a text of its own because the parts are cut from the absolute angle; an angle
    // that rounds to zero shows no minus.
    return StringC::Format(L"%s%d°%02d'%02d\"", degrees < 0.0 && total != 0 ? L"-" : L"", total / SecondsPerDegree,
                           total % SecondsPerDegree / SecondsPerMinute, total % SecondsPerMinute);
}

} // namespace

namespace GUI {

WidgetC::~WidgetC() = default;

ValueC::~ValueC() = default;

// Takes the text just as typed: blanks are not trimmed here, so a text of blanks is not empty.
bool InputValueC::Enter(const StringC& typed) {
    if (typed.IsEmpty() && !IsEmptyAllowed()) {
        return false;
    }
    SetText(typed);
    return true;
}

NumberValueC::NumberValueC(LineKindT kind)
    : m_kind(kind), m_least(DefaultRange(kind).least), m_most(DefaultRange(kind).most) {}

// The range is applied in Enter; a value already stored is not checked again.
void NumberValueC::SetRange(double least, double most) {
    m_least = least;
    m_most = most;
}

StringC NumberValueC::GetText() const {
    // No stored value is a normal state and shows as an empty text.
    const std::optional<double> value = Load();
    if (!value) {
        return {};
    }
    switch (m_kind) {
    case LineKindT::Angle:
        // This text is for reading only: ParseAngle expects D.MMSS and refuses the degree sign and
        // the quotes.
        return AngleText(*value);
    case LineKindT::Pressure:
    case LineKindT::Temperature:
        return StringC::Format(L"%.*f", AtmosphereDecimals, *value);
    default:
        return StringC::Format(L"%.*f", MetreDecimals, *value);
    }
}

bool NumberValueC::Enter(const StringC& typed) {
    const std::wstring text = Trimmed(typed.GetWide());
    if (text.empty()) {
        if (!IsEmptyAllowed()) {
            return false;
        }
        // Where an empty entry is allowed it erases the stored value, without a range check.
        Store(std::nullopt);
        return true;
    }
    const std::optional<double> value = m_kind == LineKindT::Angle ? ParseAngle(text) : ParseNumber(text);
    // The range is compared after parsing, so an angle's limits meet radians and not the typed
    // D.MMSS.
    if (!value || *value < m_least || *value > m_most) {
        return false;
    }
    Store(*value);
    return true;
}

void ListValueC::AddItem(const StringC& text, int key) {
    // NextKey stands for the number of items before this one, so the third item gets key 2.
    m_items.push_back({text, key == NextKey ? static_cast<int>(m_items.size()) : key});
    // The first item added becomes the selection, so a list with items does not start out
    // unselected.
    if (m_selected == NoSelection) {
        m_selected = m_items.back().key;
    }
}

void ListValueC::RemoveItem(int key) {
    std::erase_if(m_items, [key](const ItemT& item) { return item.key == key; });
    // When the selected item goes, the first one left takes over; an emptied list returns to
    // NoSelection.
    if (m_selected == key) {
        m_selected = m_items.empty() ? NoSelection : m_items.front().key;
    }
}

void ListValueC::RemoveAllItems() {
    m_items.clear();
    m_selected = NoSelection;
}

void ListValueC::SetSelected(int key) {
    // A key without an item is ignored and the selection stays as it was.
    if (std::any_of(m_items.begin(), m_items.end(), [key](const ItemT& item) { return item.key == key; })) {
        m_selected = key;
    }
}

int ListValueC::GetSelected() const { return m_selected; }

StringC ListValueC::GetText() const {
    const int selected = GetSelected();
    const auto found =
        std::find_if(m_items.begin(), m_items.end(), [selected](const ItemT& item) { return item.key == selected; });
    return found != m_items.end() ? found->text : StringC();
}

bool ListValueC::Enter(const StringC& typed) {
    // The text must match an item exactly; of several equal ones the first is taken.
    const auto found =
        std::find_if(m_items.begin(), m_items.end(), [&typed](const ItemT& item) { return item.text == typed; });
    if (found == m_items.end()) {
        return false;
    }
    SetSelected(found->key);
    return true;
}

void CtrlC::SetFocus() {
    // A line that has not been put on a page has no focus to take.
    if (m_page != nullptr) {
        m_page->m_focus = this;
    }
}

bool CtrlC::HasFocus() const { return m_page != nullptr && m_page->GetFocusedLine() == this; }

void CtrlC::ShowChange() const {
    auto& state = FrameC::State();
    // Nothing to do for a line that is off the screen, or before a repaint function has been set.
    if (m_page == nullptr || !m_page->IsShown() || !state.repaint) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Changes that follow too closely do not paint at once, so a fast run of readings does not
    // flood the screen. The steady clock keeps the interval right when the system time is changed.
    if (now - state.lastRepaint >= HOST::Screen::RepaintInterval) {
        state.lastRepaint = now;
        state.repaint();
    }
}

void TextCtrlC::SetText(const StringC& text) {
    // Stored before ShowChange, whose repaint has to find the new text.
    m_text = text;
    ShowChange();
}

namespace {

std::unique_ptr<ValueC> ValueOfKind(LineKindT kind) {
    switch (kind) {
    case LineKindT::Text:
        return std::make_unique<InputValueC>();
    case LineKindT::List:
        return std::make_unique<ListValueC>();
    // The remaining kinds are all numbers; the kind goes along because it decides the range, the
    // parsing and the decimals.
    default:
        return std::make_unique<NumberValueC>(kind);
    }
}

/// The items of a check box, keyed by its state.
constexpr int Unchecked = 0;
constexpr int Checked = 1;

} // namespace

ComboLineCtrlC::ComboLineCtrlC(LineKindT kind, StringC label) : ComboLineCtrlC(ValueOfKind(kind), std::move(label)) {}

// Takes over the value, which must not be null: IsEditable and the typed getters use it unchecked.
ComboLineCtrlC::ComboLineCtrlC(std::unique_ptr<ValueC> value, StringC label)
    : m_label(std::move(label)), m_value(std::move(value)) {}

bool ComboLineCtrlC::IsEditable() const {
    if (!IsShown() || IsInactive() || GetEditMode() == EditModeT::ReadOnly) {
        return false;
    }
    const auto* list = dynamic_cast<const ListValueC*>(m_value.get());
    // An empty list offers nothing to choose, so it cannot be edited.
    if (list != nullptr && list->GetItems().empty()) {
        return false;
    }
    const EditModeT value = m_value->GetEditMode();
    // A value that is Off wins over the line. Otherwise an Editable line opens even a ReadOnly
    // value, and a line in another mode follows its value.
    return value != EditModeT::Off && (GetEditMode() == EditModeT::Editable || value != EditModeT::ReadOnly);
}

// Throws std::bad_cast when the line holds another sort of value, so the caller must know the
// kind; the two getters below do the same.
InputValueC& ComboLineCtrlC::GetInputValue() const { return dynamic_cast<InputValueC&>(*m_value); }

NumberValueC& ComboLineCtrlC::GetNumberValue() const { return dynamic_cast<NumberValueC&>(*m_value); }

ListValueC& ComboLineCtrlC::GetListValue() const { return dynamic_cast<ListValueC&>(*m_value); }

CheckBoxCtrlC::CheckBoxCtrlC(StringC label) : ComboLineCtrlC(LineKindT::List, std::move(label)) {
    // "no" comes first because AddItem selects the first item, which leaves a new box unchecked.
    GetListValue().AddItem(L"no", Unchecked);
    GetListValue().AddItem(L"yes", Checked);
}

bool CheckBoxCtrlC::GetCheckState() const { return GetListValue().GetSelected() == Checked; }

void CheckBoxCtrlC::SetCheckState(bool checked) { GetListValue().SetSelected(checked ? Checked : Unchecked); }

void ListMultiColCtrlC::AddColumn(const StringC& title, int column) { m_titles[column] = title; }

// The subscript alone creates an empty row; a row that exists keeps its cells.
void ListMultiColCtrlC::AddRow(int row) { m_rows[row]; }

void ListMultiColCtrlC::DeleteAllRows() { m_rows.clear(); }

void ListMultiColCtrlC::SetCellText(int column, int row, const StringC& text) {
    const auto found = m_rows.find(row);
    // Text for an unknown row or column is dropped, so AddRow and AddColumn must come before it.
    if (found != m_rows.end() && m_titles.contains(column)) {
        found->second[column] = text;
    }
}

std::vector<std::vector<StringC>> ListMultiColCtrlC::GetCells() const {
    // Starts with one line for the titles, so the result has a line even without rows.
    std::vector<std::vector<StringC>> cells(1);
    for (const auto& [column, title] : m_titles) {
        cells.front().push_back(title);
    }
    for (const auto& [row, texts] : m_rows) {
        auto& line = cells.emplace_back();
        // Goes by the titles and not by the row's own cells, so the columns line up and a cell
        // never set comes out empty.
        for (const auto& [column, title] : m_titles) {
            const auto found = texts.find(column);
            line.push_back(found != texts.end() ? found->second : StringC());
        }
    }
    return cells;
}

} // namespace GUI
