/*
 * Implements the dialog interface with Qt's own dialogs: each method builds or calls a modal
 * dialog, runs it with exec, and returns std::nullopt when the user cancels or nothing is chosen.
 * The file dialogs differ only in accept mode, file mode, name filter and default suffix, and the
 * two design-file methods share one helper. The image-size, distance and point dialogs are built
 * here as forms whose widgets get fixed object names through MakeNamed. Typed numbers go through
 * TypedNumber, which normalises the text in the user's number locale before converting and
 * checking it, and the same parse runs again after accept to form the result.
 */
#include "ui/CommonDialogs.h"

#include "core/FieldChecks.h"
#include "core/NumberText.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"
#include "map/InterfaceFont.h"
#include "ui/NamedWidgets.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace ferrano {

std::optional<QString> PlatformDialogs::SaveFileName(QWidget* parent, const QString& suggestedPath)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Rich Text Format (RTF) (*.rtf)"));
    dialog.setDefaultSuffix(QStringLiteral("rtf"));
    // An existing file is replaced without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(suggestedPath); // after the filter, which would change its extension
    // A rejected dialog and an empty selection both give nothing; otherwise only the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

namespace {

// Open mode needs an existing file and save mode takes any name. With an empty suggestedPath
// nothing is preselected, which is how opening always starts.
std::optional<QString> DesignFileName(QWidget* parent, const QString& typeName, QFileDialog::AcceptMode mode,
                                      const QString& suggestedPath = {})
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(typeName + QStringLiteral(" (*.ferrano)"));
    dialog.setDefaultSuffix(QStringLiteral("ferrano"));
    if (!suggestedPath.isEmpty()) dialog.selectFile(suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> PlatformDialogs::OpenDesignFileName(QWidget* parent, const QString& typeName)
{
    return DesignFileName(parent, typeName, QFileDialog::AcceptOpen);
}

std::optional<QString> PlatformDialogs::SaveDesignFileName(QWidget* parent, const QString& typeName,
                                                           const QString& suggestedPath)
{
    // Replacing an existing design is asked by the dialog itself.
    return DesignFileName(parent, typeName, QFileDialog::AcceptSave, suggestedPath);
}

// On accept, QPrintDialog has already written the chosen printer and settings into printer, so the
// caller uses that object; the result only says whether to go on.
bool PlatformDialogs::SetUpPrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QFont> PlatformDialogs::ChooseFont(QWidget* parent, const QFont& initial)
{
    // getFont reports a cancel only through accepted; the font it returns then is ignored.
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, initial, parent);
    if (!accepted) return std::nullopt;
    return font;
}

std::optional<QColor> PlatformDialogs::ChooseColor(QWidget* parent, const QColor& initial)
{
    // getColor gives an invalid colour on cancel, and that is the only cancel signal checked here.
    const QColor colour = QColorDialog::getColor(initial, parent);
    if (!colour.isValid()) return std::nullopt;
    return colour;
}

// Unlike SaveFileName, Qt's overwrite question stays on here; filter and suffix are taken as the
// caller gives them.
std::optional<QString> PlatformDialogs::ExportFileName(QWidget* parent, const QString& filter, const QString& suffix,
                                                       const QString& suggestedPath)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Both spin boxes clamp to minimum..maximum, so each side of the returned size lies in that range,
// and an initial side outside it starts clamped, e.g. 5000 with maximum 4000 starts at 4000.
std::optional<QSize> PlatformDialogs::ChooseImageSize(QWidget* parent, QSize initial, int minimum, int maximum,
                                                      const SizeTexts& texts)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ImageSizeDialog"));
    dialog.setWindowTitle(texts.Title);
    dialog.setFont(InterfaceFont());
    auto* layout = new QFormLayout(&dialog);
    // The range is set before the value because QSpinBox starts at 0..99: a width of 640 set first
    // would become 99.
    const auto side = [&](const char* name, int value) {
        auto* box = MakeNamed<QSpinBox>(&dialog, name);
        box->setRange(minimum, maximum);
        box->setValue(value);
        return box;
    };
    QSpinBox* width = side("WidthBox", initial.width());
    QSpinBox* height = side("HeightBox", initial.height());
    layout->addRow(texts.Width, width);
    layout->addRow(texts.Height, height);
    auto* buttons = MakeNamed<QDialogButtonBox>(&dialog, "SizeButtons",
                                                QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(texts.Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.Cancel);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return QSize(width->value(), height->value());
}

// Only an existing file can be chosen, and no default suffix is added to the name.
std::optional<QString> PlatformDialogs::FloorPlanFileName(QWidget* parent, const QString& typeName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(typeName + QStringLiteral(" (*.png *.jpg *.jpeg *.svg)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

namespace {

// A number typed in the user's locale, when accepted takes it.
std::optional<double> TypedNumber(const QString& text, bool (*accepted)(double))
{
    // Text that is not a number in this locale fails at normalising, before conversion; accepted
    // then filters the converted value.
    const NumberLocale locale = CurrentNumberLocale();
    const std::optional<std::string> number = NormalisedDecimal(ToUtf8(text), locale);
    if (!number) return std::nullopt;
    const double value = TextToFloat(*number, locale);
    if (!accepted(value)) return std::nullopt;
    return value;
}

// A length: finite and above 0.
std::optional<double> TypedDistance(const QString& text)
{
    // NaN and infinities fail isfinite, and 0 or a negative fails the second test, so "0" and "-2"
    // are refused.
    return TypedNumber(text, [](double metres) { return std::isfinite(metres) && metres > 0.0; });
}

} // namespace

std::optional<double> PlatformDialogs::AskDistance(QWidget* parent, const DistanceTexts& texts)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DistanceDialog"));
    dialog.setWindowTitle(texts.Title);
    dialog.setFont(InterfaceFont());
    auto* layout = new QFormLayout(&dialog);
    auto* prompt = MakeNamed<QLabel>(&dialog, "DistanceLabel");
    prompt->setText(texts.Prompt);
    auto* field = MakeNamed<QLineEdit>(&dialog, "DistanceEdit");
    prompt->setBuddy(field);
    // The Picked row is added only when there is text for it, and sits above the prompt row.
    if (!texts.Picked.isEmpty()) {
        auto* picked = MakeNamed<QLabel>(&dialog, "DistancePicked");
        picked->setText(texts.Picked);
        picked->setWordWrap(true);
        layout->addRow(picked);
    }
    layout->addRow(prompt, field);
    // Hidden until the first refused OK, so the dialog opens without an error line.
    auto* note = MakeNamed<QLabel>(&dialog, "DistanceNote");
    note->setWordWrap(true);
    note->hide();
    layout->addRow(note);
    auto* buttons = MakeNamed<QDialogButtonBox>(&dialog, "DistanceButtons",
                                                QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(texts.Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.Cancel);
    layout->addRow(buttons);
    // A text that is no length keeps the dialog open and says why.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                     [dialog = &dialog, field, note, invalid = texts.Invalid] {
                         // OK closes the dialog only for a valid length; otherwise the note shows
                         // and the field text is selected, so typing replaces it, e.g. after "abc"
                         // or "0".
                         if (TypedDistance(field->text())) {
                             dialog->accept();
                             return;
                         }
                         note->setText(invalid);
                         note->show();
                         field->setFocus(Qt::OtherFocusReason);
                         field->selectAll();
                     });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The accept handler ran this same check before accepting, so this parse yields the value.
    return TypedDistance(field->text());
}

namespace {

// A co-ordinate: any number a decimal field takes.
std::optional<double> TypedCoordinate(const QString& text)
{
    // The range is only what IsDecimalFieldValue allows; no sign or zero test is added, unlike
    // TypedDistance.
    return TypedNumber(text, [](double metres) { return IsDecimalFieldValue(metres); });
}

} // namespace

std::optional<QPointF> PlatformDialogs::AskPoint(QWidget* parent, const PointTexts& texts)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PointDialog"));
    dialog.setWindowTitle(texts.Title);
    dialog.setFont(InterfaceFont());
    auto* layout = new QFormLayout(&dialog);
    auto* prompt = MakeNamed<QLabel>(&dialog, "PointPrompt");
    prompt->setText(texts.Prompt);
    prompt->setWordWrap(true);
    layout->addRow(prompt);
    // Zero is written in the user's locale so the fields start in the notation TypedCoordinate
    // parses.
    const QString zero = FromUtf8(FloatToText(0.0, CurrentNumberLocale()));
    QLineEdit* fields[2] = {};
    // names[axis] holds the object names of the label, edit and unit, in that order, for X (axis
    // 0) and Y (axis 1).
    const char* const names[][3] = {
        {"PointXLabel", "PointXEdit", "PointXUnit"}, {"PointYLabel", "PointYEdit", "PointYUnit"}};
    for (int axis = 0; axis < 2; ++axis) {
        auto* label = MakeNamed<QLabel>(&dialog, names[axis][0]);
        label->setText(axis == 0 ? texts.X : texts.Y);
        // The form layout takes ownership of each row layout when the row is added.
        auto* row = new QHBoxLayout;
        fields[axis] = MakeNamed<QLineEdit>(&dialog, names[axis][1]);
        fields[axis]->setText(zero);
        auto* unit = MakeNamed<QLabel>(&dialog, names[axis][2]);
        unit->setText(texts.Unit);
        row->addWidget(fields[axis]);
        row->addWidget(unit);
        label->setBuddy(fields[axis]);
        layout->addRow(label, row);
    }
    auto* buttons = MakeNamed<QDialogButtonBox>(&dialog, "PointButtons",
                                                QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(texts.Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.Cancel);
    layout->addRow(buttons);
    // OK waits for two numbers: nothing else can be taken.
    const auto check = [ok, fields] {
        // Runs only when a field's text changes; before that OK keeps its default enabled state
        // with the zero texts.
        ok->setEnabled(TypedCoordinate(fields[0]->text()) && TypedCoordinate(fields[1]->text()));
    };
    // Both fields use one check, so a change in either re-tests both values.
    for (QLineEdit* field : fields) QObject::connect(field, &QLineEdit::textChanged, &dialog, check);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Focus and selection on X let the first keystroke replace its 0.
    fields[0]->setFocus(Qt::OtherFocusReason);
    fields[0]->selectAll();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const std::optional<double> x = TypedCoordinate(fields[0]->text()), y = TypedCoordinate(fields[1]->text());
    // Both values are re-read from the texts, and either failing gives nothing rather than a point
    // with one axis.
    if (!x || !y) return std::nullopt;
    return QPointF(*x, *y);
}

} // namespace ferrano
