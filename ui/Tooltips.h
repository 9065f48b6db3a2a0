#pragma once

// The tooltips of the windows' inputs: which control shows which key of
// section TOOLTIPS. Controls are found by their objectName within their
// own window, so a tooltip follows the language like every caption.

#include "lang/TextTables.h"

#include <span>
#include <string_view>

class QWidget;

namespace ferrano {

struct ControlTooltip {
    std::string_view Control; // objectName; per loop: the name without the loop's number
    std::string_view Key;     // in LanguageTexts::Tooltips
    bool PerLoop = false;     // the control stands once for each loop, named Control1 and Control2
};

std::span<const ControlTooltip> MainWindowTooltips();
std::span<const ControlTooltip> FieldMapTooltips();
std::span<const ControlTooltip> ElectricsTooltips();

// Gives every listed control of window (widgets and actions alike) its
// tooltip in the language of texts.
void ApplyTooltips(QWidget* window, std::span<const ControlTooltip> controls, const LanguageTexts& texts);

} // namespace ferrano
