#pragma once

#include <QFont>

namespace ferrano {

// The interface font of every window and message of the program: Tahoma
// 8 pt, or the closest match. The windows are laid out for it.
QFont InterfaceFont();

} // namespace ferrano
