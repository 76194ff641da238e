#pragma once

#include "GUI_Dialogs.h"
#include "GUI_Model.h"
#include "MRV_Model.h"

namespace MRV {

/// Tells the observer that automatic aiming found no prism. It has no keys of its own: the survey's act on it.
class ZltErrorDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit ZltErrorDialogC(SetsModelC* model);
};

/// One line between two sets: how many sets are measured so far, MeasuredSetNb.
class MessageDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit MessageDialogC(SetsModelC* model);

    /// Counts afresh at every showing.
    void OnDialogActivated() override;

private:
    SetsModelC* GetSetsModel() const;

    GUI::TextCtrlC* m_line = nullptr;
};

} // namespace MRV
