#pragma once

// The tooltips of the windows' inputs: which control shows which key of
// section TOOLTIPS. Controls are found by their objectName within their
// own window, so a tooltip follows the language like every caption.

#include "core/ElectricsSettings.h"
#include "core/NumberText.h"
#include "lang/TextTables.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

class QWidget;

namespace ferrano {

struct ControlTooltip {
    std::string_view Control; // objectName; per loop: the name without the loop's number
    std::string_view Key;     // in LanguageTexts::Tooltips
    bool PerLoop = false;     // the control stands once for each loop, named Control1 and Control2
    // The values the field takes, for a tip that names its limits: the tip's
    // pattern receives the lowest and the highest, written as the field
    // reads numbers (the user's locale), whatever the language.
    std::optional<ValueRange> Range = std::nullopt;
};

std::span<const ControlTooltip> MainWindowTooltips();
std::span<const ControlTooltip> FieldMapTooltips();
std::span<const ControlTooltip> ElectricsTooltips();

// The tip of control in the language of texts, its limits written in
// locale. A pattern that does not fit its limits gives the message that
// names its key instead: a tip is no place for an error box.
std::string TooltipText(const ControlTooltip& control, const LanguageTexts& texts, const NumberLocale& locale);

// Gives every listed control of window (widgets and actions alike) its
// tooltip in the language of texts.
void ApplyTooltips(QWidget* window, std::span<const ControlTooltip> controls, const LanguageTexts& texts);

} // namespace ferrano
