#pragma once

namespace GUI {
class ControllerC;
}

namespace HOST {

/// The controller whose page is on the screen; none outside an application.
GUI::ControllerC* GetActiveController();

} // namespace HOST
