#pragma once

#include "GUI_Controller.h"
#include "MRV_Texts.h"
#include "UTL_Diagnostics.h"

#include <initializer_list>
#include <optional>

// What the controllers and pages of all steps have in common.

namespace MRV {

/// How a controller ends. The transition table decides what follows.
namespace Exit {
enum : int {
    Forward = 1,
    Backward = 2,
    Quit = 3,      ///< after asking, for most controllers
    Side = 6,      ///< from the set checks to the result views; from the walk back to its settings
    Branch = 12,   ///< to the stored data, the hub, the configuration or a run
    Finished = 13, ///< from the set checks: the station is done; from the targets: to the raw readings
    OtherView = 14,
    Radial = 19,
    End = 22, ///< at once, from a side page
    NewStation = 24,
    EndConfirmed = 44,
};
}

/// A key with its label, or hidden when it has none.
struct KeyT {
    GUI::Key key;
    std::optional<StringC> label = std::nullopt;
};

/// Sets the keys on a controller or page; the active controller gets them. Keys that aren't named stay as they are.
void SetKeys(GUI::FunctionKeyI& owner, std::initializer_list<KeyT> keys);

/// Whether the key is offered with just this label.
bool KeyShows(const GUI::FunctionKeyI& owner, GUI::Key key, const StringC& label);

/// Adds a line with a caption; a list gets its items, with keys from 0.
GUI::ComboLineCtrlC* AddLine(GUI::StandardDialogC& page, GUI::LineKindT kind, const StringC& label, int id = 0);
GUI::ComboLineCtrlC* AddChoice(GUI::StandardDialogC& page, const StringC& label, std::initializer_list<StringC> items,
                               int id = 0);
GUI::TextCtrlC* AddText(GUI::StandardDialogC& page, const StringC& text, int id = 0);

/// The handler's model as a `Model`. When it is none, `expression` is reported and the result is null.
template <class Model>
Model* ModelOf(const GUI::ModelHandlerC& handler, const char* expression, UTL::SourceT where = UTL::SourceT::Here()) {
    auto* model = dynamic_cast<Model*>(handler.GetModel());
    Verify(model != nullptr, expression, where);
    return model;
}

} // namespace MRV
