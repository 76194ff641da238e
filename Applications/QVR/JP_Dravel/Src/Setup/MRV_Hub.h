#pragma once

#include "GUI_Controller.h"
#include "MRV_Model.h"

namespace MRV {

/// The station and its targets, between the first round and the sets. It measures nothing; its keys lead on: F1 to
/// the set checks (Exit::Forward), F2 to the radial shots (Exit::Radial), F3 to the configuration (Exit::Branch), F4
/// to a new station (Exit::NewStation), F6 ends (Exit::Quit).
///
/// Made once for each station, it takes the station over from its first round (SetsModelC::TakeOverStation), so that
/// the sets find their targets, rows and orientation.
class HubControllerC : public GUI::ControllerC {
public:
    HubControllerC(GUI::AppBaseC* application, SetsModelC* model);

    void OnActivate() override;
    void OnF1Pressed() override;
    void OnF2Pressed() override;
    void OnF3Pressed() override;
    void OnF4Pressed() override;
    void OnF6Pressed() override;

private:
    SetsModelC* GetSetsModel() const;
    void ShowStation();

    GUI::StandardDialogC* m_page = nullptr;
};

} // namespace MRV
