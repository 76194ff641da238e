#pragma once

#include "UTL_String.h"

#include <array>
#include <optional>

namespace GUI {

enum class Key { F1, F2, F3, F4, F5, F6, ShiftF1, ShiftF2, ShiftF3, ShiftF4, ShiftF5, ShiftF6 };
inline constexpr int KeyCount = 12;

class FunctionKeyEventI;

struct FunctionKeyLabelT {
    StringC text;
    /// A key that is not active is not offered and does nothing.
    bool active = true;
    /// Who gets the key; none means the active controller.
    FunctionKeyEventI* receiver = nullptr;
};

/// The key labels of a controller or a page. For each key the first that has set or hidden it decides: the shown tab,
/// the shown page, the controller. Where none has, the host offers SHIFT+F6 (quit) and, on a page with several tabs, F6
/// (next tab), and sends both to the controller.
class FunctionKeyI {
public:
    virtual ~FunctionKeyI();

    void SetFunctionKey(Key key, const FunctionKeyLabelT& label);
    void HideFunctionKey(Key key);
    /// Takes back SetFunctionKey and HideFunctionKey.
    void ResetFunctionKey(Key key);
    /// What was set here; an empty, inactive label when the key is hidden or was never set.
    FunctionKeyLabelT GetFunctionKeyLabel(Key key) const;
    bool DecidesFunctionKey(Key key) const;
    /// Labels count from the moment they are set, so there is nothing to do.
    void RefreshFunctionKeys() {}

private:
    std::array<std::optional<FunctionKeyLabelT>, KeyCount> m_labels;
};

class FunctionKeyEventI : public FunctionKeyI {
public:
    virtual void OnF1Pressed() {}
    virtual void OnF2Pressed() {}
    virtual void OnF3Pressed() {}
    virtual void OnF4Pressed() {}
    virtual void OnF5Pressed() {}
    virtual void OnF6Pressed() {}
    virtual void OnSHF1Pressed() {}
    virtual void OnSHF2Pressed() {}
    virtual void OnSHF3Pressed() {}
    virtual void OnSHF4Pressed() {}
    virtual void OnSHF5Pressed() {}
    virtual void OnSHF6Pressed() {}
};

} // namespace GUI
