#pragma once

#include "OBS_Observer.h"
#include "UTL_String.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace GUI {

class DialogC;

enum class LineKindT { Text = 1, Distance = 8, Height = 9, Angle = 11, Pressure = 17, Temperature = 18, List = 24 };

/// Off hides a line and locks a value. A line that is ByValue (as all are at first) can be edited when its value can
/// (as all can at first).
enum class EditModeT { Off = 0, ReadOnly = 1, ByValue = 2, Editable = 3 };

/// What a line's change subject reports. Only the observer's changes are reported, never the plug-in's own.
namespace LineEvent {
enum : int { Chosen = 1, Entered = 6 };
}

class WidgetC {
public:
    virtual ~WidgetC();

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }

private:
    int m_id = 0;
};

/// The value of a line. The ready-made lines override the accessors to stay bound to the model or the instrument.
class ValueC {
public:
    virtual ~ValueC();

    void SetEditMode(EditModeT mode) { m_editMode = mode; }
    EditModeT GetEditMode() const { return m_editMode; }
    /// Whether the observer may enter nothing; not at first.
    void AllowEmpty(bool allowed) { m_emptyAllowed = allowed; }

    /// As the screen shows it.
    virtual StringC GetText() const = 0;
    /// Takes what the observer typed. False, with nothing changed, when it is no value for this line.
    virtual bool Enter(const StringC& typed) = 0;

protected:
    bool IsEmptyAllowed() const { return m_emptyAllowed; }

private:
    EditModeT m_editMode = EditModeT::Editable;
    bool m_emptyAllowed = false;
};

class InputValueC : public ValueC {
public:
    StringC GetText() const override { return m_text; }
    virtual void SetText(const StringC& text) { m_text = text; }
    bool Enter(const StringC& typed) override;

private:
    StringC m_text;
};

/// Radians, metres, hPa or °C by the kind of its line; angles are typed as D.MMSS. Empty at first. The observer can
/// enter only finite numbers within the range, which starts as one that makes sense for the kind.
class NumberValueC : public ValueC {
public:
    explicit NumberValueC(LineKindT kind);

    /// 0.0 when empty.
    double GetValue() const { return Load().value_or(0.0); }
    bool IsEmpty() const { return !Load(); }
    void SetValue(double value) { Store(value); }
    void Clear() { Store(std::nullopt); }
    void SetRange(double least, double most);
    LineKindT GetKind() const { return m_kind; }

    StringC GetText() const override;
    bool Enter(const StringC& typed) override;

protected:
    virtual std::optional<double> Load() const { return m_value; }
    virtual void Store(std::optional<double> value) { m_value = value; }

private:
    LineKindT m_kind;
    double m_least;
    double m_most;
    std::optional<double> m_value;
};

/// Items in the order they were added. A list that has items always has one selected: the first, unless told otherwise.
class ListValueC : public ValueC {
public:
    static constexpr int NextKey = -1;
    static constexpr int NoSelection = -1;

    struct ItemT {
        StringC text;
        int key;
    };

    /// NextKey is the number of items already there.
    void AddItem(const StringC& text, int key = NextKey);
    void RemoveItem(int key);
    void RemoveAllItems();
    const std::vector<ItemT>& GetItems() const { return m_items; }

    /// A key that no item has changes nothing.
    virtual void SetSelected(int key);
    virtual int GetSelected() const;

    StringC GetText() const override;
    /// Selects the first item with that text.
    bool Enter(const StringC& typed) override;

private:
    std::vector<ItemT> m_items;
    int m_selected = NoSelection;
};

/// A line of a page.
class CtrlC : public WidgetC {
public:
    void SetEditMode(EditModeT mode) { m_editMode = mode; }
    EditModeT GetEditMode() const { return m_editMode; }
    /// An inactive line is shown but cannot be edited.
    void SetInactive(bool inactive) { m_inactive = inactive; }
    bool IsInactive() const { return m_inactive; }

    /// The focus is on the page's first editable line until it is moved; editing a line moves it there.
    void SetFocus();
    bool HasFocus() const;

    /// Reports a LineEvent after the observer has changed the value, with the line's id as parameter.
    OBS::SubjectC* GetChangeSubject() { return &m_changed; }

    /// Whether the line is on the screen: not Off.
    bool IsShown() const { return m_editMode != EditModeT::Off; }
    /// Whether the observer can change it now.
    virtual bool IsEditable() const { return false; }

protected:
    /// Lets the screen show a changed text soon, also during a long callback.
    void ShowChange() const;

private:
    friend class DialogC;
    friend class StandardDialogC;

    DialogC* m_page = nullptr;
    EditModeT m_editMode = EditModeT::ByValue;
    bool m_inactive = false;
    OBS::SubjectC m_changed;
};

enum class FontT { Small = 1, Fixed = 2 };

/// A line of plain text.
class TextCtrlC : public CtrlC {
public:
    explicit TextCtrlC(StringC text = {}) : m_text(std::move(text)) {}

    /// Cheap enough for a progress count: the screen is redrawn at a bounded rate, also during a long callback.
    void SetText(const StringC& text);
    const StringC& GetText() const { return m_text; }
    /// The terminal has one font.
    void SetFont(FontT /*font*/) {}

private:
    StringC m_text;
};

/// A caption with a value.
class ComboLineCtrlC : public CtrlC {
public:
    explicit ComboLineCtrlC(LineKindT kind, StringC label = {});
    explicit ComboLineCtrlC(std::unique_ptr<ValueC> value, StringC label = {});

    void SetLabel(const StringC& label) { m_label = label; }
    const StringC& GetLabel() const { return m_label; }

    ValueC& GetValue() const { return *m_value; }
    bool IsEditable() const override;
    /// Each of these throws std::bad_cast on a line of another kind.
    InputValueC& GetInputValue() const;
    NumberValueC& GetNumberValue() const;
    ListValueC& GetListValue() const;

private:
    StringC m_label;
    std::unique_ptr<ValueC> m_value;
};

/// A line that takes yes or no; no at first.
class CheckBoxCtrlC : public ComboLineCtrlC {
public:
    explicit CheckBoxCtrlC(StringC label);

    bool GetCheckState() const;
    void SetCheckState(bool checked);
};

/// A table. Columns and rows go by the numbers they were added with and stand in that order.
class ListMultiColCtrlC : public WidgetC {
public:
    void AddColumn(const StringC& title, int column);
    void AddRow(int row);
    void DeleteAllRows();
    /// A cell outside the table is passed over.
    void SetCellText(int column, int row, const StringC& text);
    void SetCurrentRow(int row) { m_currentRow = row; }
    int GetCurrentRow() const { return m_currentRow; }

    /// The titles, then the rows.
    std::vector<std::vector<StringC>> GetCells() const;

private:
    std::map<int, StringC> m_titles;
    std::map<int, std::map<int, StringC>> m_rows;
    int m_currentRow = 0;
};

} // namespace GUI
