#pragma once

#include "GUI_Controller.h"

namespace ZKT {

/// The export plug-in: one controller, the export. When it closes, the application closes.
class ZKTConvertApplicationC : public GUI::ApplicationC {
public:
    /// The controller id of the export.
    static constexpr int ExportController = 1;

    ZKTConvertApplicationC();
    /// The model and the controller go with the host's references and its list of controllers, not with this.
    ~ZKTConvertApplicationC() override;

    void OnActiveControllerClosed(int id, int exitCode) override;
};

} // namespace ZKT
