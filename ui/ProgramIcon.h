#pragma once

// The program's icon for its windows, drawn from the same SVG file the
// desktop shows, at the sizes title bars, task bars and switchers ask for.

#include <QIcon>
#include <QList>
#include <QSize>

namespace ferrano {

// The sizes drawn, smallest first.
QList<QSize> ProgramIconSizes();

// The icon; null only if the compiled-in picture cannot be read.
QIcon ProgramIcon();

} // namespace ferrano
