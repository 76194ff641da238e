#pragma once

#include "GUI_Controller.h"
#include "MRV_HalfDist.h"
#include "MRV_Model.h"

namespace MRV {

/// Controller 19: one or two distance shots on each radial shot, chosen once for the station. F1 notes the choice in
/// DravelDistNum and closes with Exit::Radial for the radial-shot survey; once a station's radial shots have begun the
/// choice stands, and the list only shows it.
class DravelNumberControllerC : public GUI::ControllerC {
public:
    DravelNumberControllerC(GUI::AppBaseC* application, SetsModelC* model);
    ~DravelNumberControllerC() override;

    void OnActivate() override;
    void OnClose(int exitCode) override;
    void OnF1Pressed() override;

private:
    SetsModelC* GetSetsModel() const;

    HalfDistDialogC* m_HalfDistPage = nullptr;
};

} // namespace MRV
