#pragma once

// The user's locale as numbers read and write it: what every window, the
// report and the command line fill their patterns with.

#include "core/NumberText.h"

namespace ferrano {

NumberLocale CurrentNumberLocale();

} // namespace ferrano
