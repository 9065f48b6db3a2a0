/*
 * Holds three tables that pair control object names with tooltip keys of the language texts.
 * ApplyTooltips looks up each key, fills in a control's minimum and maximum when it has a range,
 * and sets the text on every control of that name that belongs to the window itself. Per-loop
 * entries are applied to the name followed by 1 and by 2. A pattern that does not fit its limits
 * shows the failure message as the tip instead of throwing.
 */
#include "ui/Tooltips.h"

#include "lang/FailureMessage.h"
#include "lang/Pattern.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"

#include <QAction>
#include <QTabBar>
#include <QWidget>

#include <array>

namespace ferrano {

namespace {

constexpr auto MainControls = std::to_array<ControlTooltip>({
    {"Edit5", "date"},
    {"Edit6", "reservedfor"},
    {"CheckBox1", "twoloops"},
    {"CheckBox2", "quadrature"},
    {"CheckBox3", "fieldintensity"},
    {"CheckBox4", "negativevalues"},
    {"Edit7", "startx"},
    {"Edit8", "starty"},
    {"Edit9", "finalx"},
    {"Edit10", "finaly"},
    {"Edit11", "resultsx"},
    {"Edit12", "resultsy"},
    {"Button5", "calculatefield"},
    {"TabControl1", "looptabs"},
    {"Edit1", "current"},
    {"Edit2", "measureheight"},
    {"Edit3", "windings"},
    {"Edit4", "angularpoints"},
    {"Button4", "coordinates"},
    {"Button6", "copyloop"},
    {"Edit13", "measurepointx"},
    {"Edit14", "measurepointy"},
    {"Button1", "calculatepoint"},
});

constexpr auto MapControls = std::to_array<ControlTooltip>({
    {"SignedBox1", "mapsigned"},
    {"DecibelBox1", "mapdecibels"},
    {"MapCanvas1", "mapcanvas"},
    {"Fit1", "mapfit"},
    {"FixedScale1", "mapfixedscale"},
    {"GridLines1", "mapgridlines"},
    {"PlanXEdit", "planx"},
    {"PlanYEdit", "plany"},
    {"PlanRotationEdit", "planrotation"},
    {"PlanOpacityEdit", "planopacity"},
    {"CalibratePlan1", "plancalibrate"},
    {"RemovePlan1", "planremove"},
});

// Entries marked true exist once per loop, for example CrossSectionEdit1 and CrossSectionEdit2.
// Entries that also have a range get that range's limits filled into their text.
constexpr auto ElectricsControls = std::to_array<ControlTooltip>({
    {"Conductor", "conductor", true},
    {"CrossSectionEdit", "crosssection", true, CrossSectionRange},
    {"TapeWidthEdit", "tapewidth", true},
    {"TapeThicknessEdit", "tapethickness", true, TapeThicknessRange},
    {"FeedLengthEdit", "feedlength", true},
    {"FeedCrossSectionEdit", "feedcrosssection", true, CrossSectionRange},
    {"TemperatureEdit", "temperature", true},
    {"LossAt100HzEdit", "lossat100hz", true},
    {"LossAt1kHzEdit", "lossat1khz", true},
    {"LossAt5kHzEdit", "lossat5khz", true},
    {"Amplifier", "amplifier", true},
    {"AmplifierCurrentEdit", "amplifiercurrent", true, AmplifierCurrentRange},
    {"AmplifierVoltageEdit", "amplifiervoltage", true, AmplifierVoltageRange},
    {"AmplifierCurrentForm", "ratingform", true},
    {"AmplifierVoltageForm", "ratingform", true},
    {"LevelEdit", "level"},
    {"StandingHeightEdit", "standingheight", false, StandingHeightRange},
});

// Whether control is the window's own, not one of a dialog or window it owns.
bool OwnControl(const QWidget* window, const QObject* control)
{
    // For an action, the widget it is parented to decides; for a widget, the widget itself does.
    // An action parented to a dialog that this window owns has that dialog as its window(), so it
    // is skipped.
    const auto* owner =
        qobject_cast<const QWidget*>(qobject_cast<const QAction*>(control) ? control->parent() : control);
    return owner && owner->window() == window;
}

void SetTooltip(QWidget* window, const QString& name, const QString& tooltip)
{
    // findChildren searches recursively, so it also finds controls of owned dialogs and windows
    // with the same name; OwnControl drops those.
    for (QObject* control : window->findChildren<QObject*>(name)) {
        if (!OwnControl(window, control)) continue;
        if (auto* action = qobject_cast<QAction*>(control)) {
            action->setToolTip(tooltip);
        } else if (auto* widget = qobject_cast<QWidget*>(control)) {
            // A tab control's tip belongs on its tabs, not on the pane
            // whose fields have tips of their own.
            if (auto* bar = widget->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
                bar->setToolTip(tooltip);
            else widget->setToolTip(tooltip);
        }
    }
}

} // namespace

std::span<const ControlTooltip> MainWindowTooltips()
{
    return MainControls;
}

std::span<const ControlTooltip> FieldMapTooltips()
{
    return MapControls;
}

std::span<const ControlTooltip> ElectricsTooltips()
{
    return ElectricsControls;
}

std::string TooltipText(const ControlTooltip& control, const LanguageTexts& texts, const NumberLocale& locale)
{
    // A key missing from the texts gives an empty tip, which clears any tip the control had.
    const auto found = texts.Tooltips.find(control.Key);
    if (found == texts.Tooltips.end()) return {};
    if (!control.Range) return found->second;
    // The minimum is passed first and the maximum second.
    const std::array<FormatArg, 2> limits{control.Range->Minimum, control.Range->Maximum};
    try {
        return FormatPattern(found->second, limits, locale);
    } catch (const FormatError& misfit) {
        // The failure is worded as a message and shown as the tip itself.
        return FailureMessage(misfit, texts, locale);
    }
}

void ApplyTooltips(QWidget* window, std::span<const ControlTooltip> controls, const LanguageTexts& texts)
{
    // The locale is read once for the whole pass.
    const NumberLocale locale = CurrentNumberLocale();
    for (const ControlTooltip& control : controls) {
        const QString tooltip = FromUtf8(TooltipText(control, texts, locale));
        const QString name = FromUtf8(control.Control);
        // Per-loop controls carry the loop number 1 or 2 after the name, for example Conductor1
        // and Conductor2.
        if (!control.PerLoop) SetTooltip(window, name, tooltip);
        else
            for (int loop = 1; loop <= 2; ++loop) SetTooltip(window, name + QString::number(loop), tooltip);
    }
}

} // namespace ferrano
