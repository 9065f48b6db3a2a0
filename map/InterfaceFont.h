#pragma once

#include <QFont>

namespace ferrano {

// The interface font of every window and message of the program: Tahoma
// 8 pt, or the closest match. The windows are laid out for it, and the
// map's exports take their lettering from it whether or not a window is
// open.
QFont InterfaceFont();

} // namespace ferrano
