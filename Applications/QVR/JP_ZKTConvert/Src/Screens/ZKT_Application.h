#pragma once

#include "GUI_Controller.h"

namespace ZKT {

/// The export plug-in: one controller, the export. When it closes, the application closes.
class ZKTConvertApplicationC : public GUI::ApplicationC {
public:
    /// The controller id of the export.
    static constexpr int ExportController = 1;

    ZKTConvertApplicationC();

    void OnActiveControllerClosed(int id, int exitCode) override;
};

} // namespace ZKT
