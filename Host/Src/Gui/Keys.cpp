/*
 * Keeps one optional label per key, found by the key's numeric value: a label that is set decides
 * the key, an inactive one hides it, and an empty slot leaves it undecided.
 */
#include "GUI_Keys.h"

namespace GUI {

namespace {

std::size_t IndexOf(Key key) { return static_cast<std::size_t>(key); }

} // namespace

FunctionKeyI::~FunctionKeyI() = default;

void FunctionKeyI::SetFunctionKey(Key key, const FunctionKeyLabelT& label) { m_labels[IndexOf(key)] = label; }

void FunctionKeyI::HideFunctionKey(Key key) { m_labels[IndexOf(key)] = FunctionKeyLabelT{{}, false, nullptr}; }

void FunctionKeyI::ResetFunctionKey(Key key) { m_labels[IndexOf(key)].reset(); }

FunctionKeyLabelT FunctionKeyI::GetFunctionKeyLabel(Key key) const {
    return m_labels[IndexOf(key)].value_or(FunctionKeyLabelT{{}, false, nullptr});
}

bool FunctionKeyI::DecidesFunctionKey(Key key) const { return m_labels[IndexOf(key)].has_value(); }

} // namespace GUI
