/*
 * Shows and edits the electrical drive of a design: two loop columns of inputs, design-wide
 * inputs, a frequency plot, verdicts, notes and a figures table. The window works on its own copy
 * of the settings (m_settings). Each decimal input binds a field to a range, an accessor into the
 * settings, an undo step and, for ratings, an RMS/peak form. Leaving a field runs FocusWatcher,
 * then FieldLeft, then ApplyChange; ApplyChange changes the copy, passes the change to m_editModel
 * and recomputes the outputs. ShowModel replaces the copy and rewrites every field. m_givenTexts
 * holds the text each field was given, so fields left unchanged are neither converted nor treated
 * as typing.
 */
#include "ui/ElectricsWindow.h"

#include "core/Electrics.h"
#include "core/FieldChecks.h"
#include "core/NumberText.h"
#include "design/DesignMessages.h"
#include "files/FileNames.h"
#include "files/SafeSave.h"
#include "lang/FailureMessage.h"
#include "lang/Pattern.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"
#include "map/ElectricsPage.h"
#include "map/ElectricsPlot.h"
#include "map/ElectricsWording.h"
#include "map/InterfaceFont.h"
#include "ui/CommandRunner.h"
#include "ui/CommonDialogs.h"
#include "ui/DecimalField.h"
#include "ui/DesignUndoKeys.h"
#include "ui/FocusWatcher.h"
#include "ui/KeyFilter.h"
#include "ui/Messages.h"
#include "ui/NamedWidgets.h"
#include "ui/Tooltips.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace ferrano {

namespace {

constexpr int FieldWidth = 80;
constexpr int PeakForm = 1;           // the rating form's item for peak; 0 is RMS
// Caps column 0 of the figures table; wider labels wrap.
constexpr int LabelColumnWidth = 190; // the figures table's first column at most

// "CrossSection" and loop 1 make "CrossSection1"; the design's own fields
// (loop 0) keep the bare name.
QByteArray ControlName(const char* name, int loop)
{
    QByteArray full(name);
    if (loop > 0) full += QByteArray::number(loop);
    return full;
}

// The frequency-response plot, painted as the page paints it.
class PlotView : public QWidget {
public:
    explicit PlotView(QWidget* parent) : QWidget(parent) {}

    // update() only schedules a repaint; nullopt leaves the widget plain white.
    void SetContent(std::optional<ElectricsPlotContent> content)
    {
        m_content = std::move(content);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::white);
        if (m_content) PaintElectricsPlot(painter, QRectF(rect()), *m_content, font());
    }

private:
    std::optional<ElectricsPlotContent> m_content;
};

// The item is handed to the table by setItem, which then owns it.
QTableWidgetItem* Cell(const std::string& text, bool bold = false)
{
    auto* item = new QTableWidgetItem(FromUtf8(text));
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

// The worded figures as rows of a table: the loops' figures under their
// heads, then each loop's figures at the table's frequencies.
void FillTable(QTableWidget& table, const ElectricsWords& words)
{
    // The column count is the widest of the loop-head row (1 + heads) and each frequency table's
    // heads. For example, 2 loop heads and 5 frequency heads give 5 columns.
    int columns = 1 + static_cast<int>(words.LoopHeads.size());
    for (const FrequencyTableWords& loop : words.FrequencyTables)
        columns = std::max(columns, static_cast<int>(loop.ColumnHeads.size()));
    table.clear();
    table.setColumnCount(columns);
    table.setRowCount(0);
    // Appends one row: first in column 0, rest from column 1 on; columns beyond rest stay empty.
    const auto addRow = [&table](const std::string& first, const std::vector<std::string>& rest, bool bold) {
        const int row = table.rowCount();
        table.insertRow(row);
        table.setItem(row, 0, Cell(first, bold));
        for (std::size_t i = 0; i < rest.size(); ++i) table.setItem(row, static_cast<int>(i) + 1, Cell(rest[i], bold));
    };
    // The head row leaves column 0 empty above the figure labels.
    addRow({}, words.LoopHeads, true);
    for (const WordedRow& row : words.Figures) addRow(row.Label, row.Values, false);
    for (const FrequencyTableWords& loop : words.FrequencyTables) {
        // A blank row separates each loop's frequency table from what comes before it.
        addRow({}, {}, false);
        addRow(loop.Heading, {}, true);
        table.setSpan(table.rowCount() - 1, 0, 1, columns);
        if (loop.ColumnHeads.empty()) continue;
        // The first head titles the frequency column; the others head the loop's value columns.
        addRow(loop.ColumnHeads.front(), {loop.ColumnHeads.begin() + 1, loop.ColumnHeads.end()}, true);
        for (const std::vector<std::string>& cells : loop.Rows)
            if (!cells.empty()) addRow(cells.front(), {cells.begin() + 1, cells.end()}, false);
    }
    // Long row labels (German's above all) wrap rather than push the
    // frequency columns out of view.
    table.resizeColumnsToContents();
    // Only shrinks: a 260-pixel label column becomes 190, a 150-pixel one stays 150.
    table.setColumnWidth(0, std::min(table.columnWidth(0), LabelColumnWidth));
    // Rows are sized after the width cap, so wrapped labels get the height they now need.
    table.resizeRowsToContents();
}

// The verdicts in bold, each in the colour of what it says.
QString VerdictHtml(const std::vector<VerdictWords>& verdicts)
{
    // Escaped, so a < or & in the wording cannot become markup in the rich-text label; dark green
    // if the verdict is met, dark red if not.
    QStringList lines;
    for (const VerdictWords& verdict : verdicts)
        lines << QStringLiteral("<b><span style=\"color:%1\">%2</span></b>")
                     .arg(verdict.Meets ? QStringLiteral("#006400") : QStringLiteral("#b00000"),
                          FromUtf8(verdict.Text).toHtmlEscaped());
    return lines.join(QStringLiteral("<br>"));
}

// What a rating's field shows per unit of the model's RMS value: a sine's
// peak is RMS x sqrt 2.
double ShownPerModel(const QComboBox* form)
{
    // A null form (a non-rating input) and the RMS item both give 1, so the field shows the
    // model's value as it is.
    return form && form->currentIndex() == PeakForm ? std::numbers::sqrt2 : 1.0;
}

// A rating as its field shows it: a peak, an irrational multiple of the
// model's value, to 6 digits rather than 15 (a field left as shown keeps
// the model's exact value).
QString ShownRating(double modelValue, const QComboBox* form, const NumberLocale& locale)
{
    // Rounding applies only to a changed, positive value, that is, a peak. For example, 10 A RMS
    // gives a peak of 14.1421356…; floor(log10) = 1, scale = 10^4, and the field shows 14.1421.
    double shown = modelValue * ShownPerModel(form);
    if (shown != modelValue && shown > 0.0) {
        const double scale = std::pow(10.0, 5.0 - std::floor(std::log10(shown)));
        shown = std::round(shown * scale) / scale;
    }
    return FromUtf8(FloatToText(shown, locale));
}

// A peak's limit (an RMS limit x sqrt 2) as a refusal says it: 4 digits,
// rounded towards the inside of the range, so that every value it offers
// is taken.
double SaidLimit(double limit, bool lower)
{
    // Zero, negative and NaN limits are returned as they are, since log10 is undefined for them.
    if (!(limit > 0.0)) return limit;
    // Four significant digits, rounded inward. A lower limit of 0.141421 gets scale 10^4, and ceil
    // gives 0.1415. An upper limit of 141.421 gets scale 10, and floor gives 141.4.
    const double scale = std::pow(10.0, 3.0 - std::floor(std::log10(limit)));
    return (lower ? std::ceil(limit * scale) : std::floor(limit * scale)) / scale;
}

} // namespace

// The order matters: the settings get defaults, the watcher exists before ConnectFields hands it
// the fields, and the controls exist before ApplyLanguage captions them and WriteFields fills
// them. Entering a field records its text as the last valid one, and leaving it runs FieldLeft.
ElectricsWindow::ElectricsWindow(const LanguageTexts& texts, const QString& applicationTitle, MessageService& messages,
                                 CommonDialogs& dialogs, QWidget* owner)
    : QMainWindow(owner, Qt::Window), m_texts(texts), m_applicationTitle(applicationTitle), m_messages(messages),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ElectricsForm"));
    setFont(InterfaceFont());
    SetDefaults(m_settings, "");
    m_fieldWatcher = new FocusWatcher([this](QLineEdit* field) { m_fieldWatcher->Remember(field); },
                                      [this](QLineEdit* field) { FieldLeft(field); }, this);
    CreateActions();
    CreateMenus();
    CreateControls();
    ConnectFields();
    ApplyLanguage(texts, applicationTitle);
    WriteFields();
    // Everything in view where the screen allows it; a smaller screen
    // scrolls rather than pushing the window off its edges.
    QSize size(1450, 800);
    // On a 1366×728 available area the window opens at 1366×728; on a larger one it opens at
    // 1450×800.
    if (const QScreen* screen = this->screen()) size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
}

ElectricsWindow::~ElectricsWindow() = default;

// ---- Building the window ---------------------------------------------------

void ElectricsWindow::CreateActions()
{
    ExportPdf1 = MakeNamedAction(this, "ExportPdf1", {});
    Print1 = MakeNamedAction(this, "Print1", {});
    Print1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Close1 = MakeNamedAction(this, "Close1", {});
    connect(ExportPdf1, &QAction::triggered, this, &ElectricsWindow::ExportPdf1Click);
    connect(Print1, &QAction::triggered, this, &ElectricsWindow::Print1Click);
    connect(Close1, &QAction::triggered, this, &QWidget::close);
}

void ElectricsWindow::CreateMenus()
{
    setMenuBar(MakeNamed<QMenuBar>(this, "ElectricsMenuBar1"));
    menuBar()->setFont(InterfaceFont());
    File1 = MakeNamed<QMenu>(menuBar(), "File1");
    File1->setFont(InterfaceFont());
    File1->addActions({ExportPdf1, Print1});
    File1->addSeparator();
    File1->addAction(Close1);
    menuBar()->addMenu(File1);
    addActions(File1->actions());
    // Each pair is a control and the ElectricsFormTexts member that UpdateCaptions writes into it.
    m_captions.insert(m_captions.end(), {{File1, &ElectricsFormTexts::FileMenu},
                                         {ExportPdf1, &ElectricsFormTexts::ExportPdf},
                                         {Print1, &ElectricsFormTexts::Print},
                                         {Close1, &ElectricsFormTexts::Close}});
}

// The undo and redo actions come from outside. The filter passes their keys to them only while a
// field still holds the text it was given, that is, while its text equals m_givenTexts; once the
// user types, the keys undo the typing. Only inputs that exist at the time of the call get the
// filter.
void ElectricsWindow::AddEditMenu(QAction* undo, QAction* redo)
{
    EditMenu1 = MakeNamed<QMenu>(menuBar(), "EditMenu1");
    EditMenu1->setFont(InterfaceFont());
    EditMenu1->addActions({undo, redo});
    EditMenu1->setTitle(FromUtf8(m_texts.EditTexts[edittext::Menu]));
    menuBar()->addMenu(EditMenu1);
    addActions({undo, redo});
    auto* keys = new DesignUndoKeys(
        [this](const QLineEdit* field) { return field->text() != m_givenTexts.value(field); }, {undo, redo}, this);
    for (const DecimalInput& input : m_inputs) input.Field->installEventFilter(keys);
}

void ElectricsWindow::CreateControls()
{
    // The loops' inputs side by side with the plot below them; beside them
    // the design's inputs, the verdicts and notes and the figures' table.
    auto* scroll = MakeNamed<QScrollArea>(this, "ElectricsScroll");
    // Resizable, unlike the coordinates dialog: the client follows the window and scrolls only
    // below the children's minimum sizes.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* client = MakeNamed<QWidget>(scroll, "ElectricsClient");
    auto* layout = new QGridLayout(client);

    auto* loops = new QHBoxLayout;
    loops->addWidget(CreateLoopColumn(client, 1));
    loops->addWidget(CreateLoopColumn(client, 2));
    layout->addLayout(loops, 0, 0);

    PlotBox1 = MakeNamed<QGroupBox>(client, "PlotBox1");
    auto* plotLayout = new QVBoxLayout(PlotBox1);
    Plot1 = new PlotView(PlotBox1);
    Plot1->setObjectName(QStringLiteral("Plot1"));
    Plot1->setMinimumSize(420, 300);
    plotLayout->addWidget(Plot1);
    layout->addWidget(PlotBox1, 1, 0);

    auto* side = new QVBoxLayout;
    side->addWidget(CreateDesignGroup(client));
    Verdicts1 = MakeNamed<QLabel>(client, "Verdicts1");
    Verdicts1->setTextFormat(Qt::RichText);
    Notes1 = MakeNamed<QLabel>(client, "Notes1");
    Notes1->setTextFormat(Qt::PlainText);
    for (QLabel* label : {Verdicts1, Notes1}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        side->addWidget(label);
    }
    FiguresBox1 = MakeNamed<QGroupBox>(client, "FiguresBox1");
    auto* figuresLayout = new QVBoxLayout(FiguresBox1);
    Figures1 = MakeNamed<QTableWidget>(FiguresBox1, "Figures1");
    Figures1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Figures1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Figures1->verticalHeader()->setVisible(false);
    Figures1->horizontalHeader()->setVisible(false);
    // Default row height: one text line plus 4 pixels.
    Figures1->verticalHeader()->setDefaultSectionSize(Figures1->fontMetrics().height() + 4);
    Figures1->setMinimumSize(420, 200);
    Figures1->setShowGrid(false);
    Figures1->setWordWrap(true);
    figuresLayout->addWidget(Figures1);
    side->addWidget(FiguresBox1, 1);
    // The side column spans both rows of column 0; column 1 and row 1 take the spare room.
    layout->addLayout(side, 0, 1, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    m_captions.insert(m_captions.end(), {{FiguresBox1, &ElectricsFormTexts::FiguresHeading},
                                         {PlotBox1, &ElectricsFormTexts::PlotHeading}});

    scroll->setWidget(client);
    setCentralWidget(scroll);
}

// Appends at the next free grid row: label in column 0, field in column 1, unit in column 2, and
// column 3 left for a rating form. A null caption leaves the label text to
// UpdateAmplifierCaptions. The input's Form starts null.
ElectricsWindow::DecimalRow ElectricsWindow::AddDecimalRow(
    QWidget* box, int loop, const char* name, std::string ElectricsFormTexts::*caption,
    std::string ElectricsFormTexts::*unit, ValueRange range, std::function<double&(ElectricsSettings&)> value,
    DesignStep step)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    const int row = grid->rowCount();
    auto* label = MakeNamed<QLabel>(box, ControlName((std::string(name) + "Label").c_str(), loop).constData());
    auto* field = MakeNamed<QLineEdit>(box, ControlName((std::string(name) + "Edit").c_str(), loop).constData());
    field->setFixedWidth(FieldWidth);
    auto* unitLabel = MakeNamed<QLabel>(box, ControlName((std::string(name) + "Unit").c_str(), loop).constData());
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(unitLabel, row, 2);
    if (caption) m_captions.emplace_back(label, caption);
    m_captions.emplace_back(unitLabel, unit);
    m_inputs.push_back({field, range, std::move(value), step, nullptr});
    return {label, field};
}

// Attaches to the input added last and to its grid row, so it must follow its AddDecimalRow
// directly.
QComboBox* ElectricsWindow::AddRatingForm(QWidget* box, int loop, const char* name)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    auto* form = MakeNamed<QComboBox>(box, ControlName((std::string(name) + "Form").c_str(), loop).constData());
    form->addItems({QString(), QString()});
    grid->addWidget(form, grid->rowCount() - 1, 3);
    m_inputs.back().Form = form;
    // Whoever changes the choice, the field follows it.
    connect(form, &QComboBox::currentIndexChanged, this, [this, form] { RatingFormChosen(form); });
    return form;
}

QWidget* ElectricsWindow::CreateLoopColumn(QWidget* parent, int loop)
{
    // loop is 1 or 2 and indexes m_loops as loop − 1.
    LoopColumn& column = m_loops[static_cast<std::size_t>(loop - 1)];
    column.Box = MakeNamed<QGroupBox>(parent, ControlName("LoopBox", loop).constData());
    auto* grid = new QGridLayout(column.Box);
    grid->setVerticalSpacing(3);
    using T = ElectricsFormTexts;
    // Both items start empty; UpdateCaptions names them. The combo spans columns 1 and 2.
    const auto addCombo = [&](const char* name, std::string T::*caption) {
        const int row = grid->rowCount();
        auto* label = MakeNamed<QLabel>(column.Box,
                                        ControlName((std::string(name) + "Label").c_str(), loop).constData());
        auto* combo = MakeNamed<QComboBox>(column.Box, ControlName(name, loop).constData());
        combo->addItems({QString(), QString()});
        label->setBuddy(combo);
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1, 1, 2);
        m_captions.emplace_back(label, caption);
        return combo;
    };
    // A row for a value of this loop's drive.
    const auto addRow = [&](const char* name, std::string T::*caption, std::string T::*unit, ValueRange range,
                            double& (*value)(LoopDrive&), DesignStep::Kind step) {
        // index is captured by value because the accessor outlives this call. It returns a
        // reference into whatever settings it is given, so the same accessor serves m_settings and
        // any other settings it is applied to.
        const auto index = static_cast<std::size_t>(loop - 1);
        return AddDecimalRow(column.Box, loop, name, caption, unit, range,
                             [index, value](ElectricsSettings& settings) -> double& {
                                 return value(settings.Loops[index]);
                             },
                             {step, loop});
    };
    using Kind = DesignStep::Kind;
    column.ConductorKind = addCombo("Conductor", &T::Conductor);
    column.CrossSection = addRow(
                              "CrossSection", &T::CrossSection, &T::UnitSquareMm, CrossSectionRange,
                              [](LoopDrive& d) -> double& { return d.Wire.CrossSectionMm2; },
                              Kind::ElectricsCrossSection)
                              .Field;
    column.TapeWidth = addRow(
                           "TapeWidth", &T::TapeWidth, &T::UnitMm, TapeWidthRange,
                           [](LoopDrive& d) -> double& { return d.Wire.TapeWidthMm; }, Kind::ElectricsTapeWidth)
                           .Field;
    column.TapeThickness = addRow(
                               "TapeThickness", &T::TapeThickness, &T::UnitMm, TapeThicknessRange,
                               [](LoopDrive& d) -> double& { return d.Wire.TapeThicknessMm; },
                               Kind::ElectricsTapeThickness)
                               .Field;
    column.FeedLength = addRow(
                            "FeedLength", &T::FeedLength, &T::UnitM, FeedLengthRange,
                            [](LoopDrive& d) -> double& { return d.Feed.LengthM; }, Kind::ElectricsFeedLength)
                            .Field;
    column.FeedCrossSection = addRow(
                                  "FeedCrossSection", &T::FeedCrossSection, &T::UnitSquareMm, CrossSectionRange,
                                  [](LoopDrive& d) -> double& { return d.Feed.CrossSectionMm2; },
                                  Kind::ElectricsFeedCrossSection)
                                  .Field;
    column.Temperature = addRow(
                             "Temperature", &T::Temperature, &T::UnitCelsius, TemperatureRange,
                             [](LoopDrive& d) -> double& { return d.TemperatureC; }, Kind::ElectricsTemperature)
                             .Field;
    column.LossAt100Hz = addRow(
                             "LossAt100Hz", &T::LossAt100Hz, &T::UnitDb, MetalLossRange,
                             [](LoopDrive& d) -> double& { return d.Loss.At100HzDb; }, Kind::ElectricsLossAt100Hz)
                             .Field;
    column.LossAt1kHz = addRow(
                            "LossAt1kHz", &T::LossAt1kHz, &T::UnitDb, MetalLossRange,
                            [](LoopDrive& d) -> double& { return d.Loss.At1kHzDb; }, Kind::ElectricsLossAt1kHz)
                            .Field;
    column.LossAt5kHz = addRow(
                            "LossAt5kHz", &T::LossAt5kHz, &T::UnitDb, MetalLossRange,
                            [](LoopDrive& d) -> double& { return d.Loss.At5kHzDb; }, Kind::ElectricsLossAt5kHz)
                            .Field;
    column.AmplifierKind = addCombo("Amplifier", &T::Amplifier);
    // These two are captioned after the amplifier's kind (UpdateCaptions).
    const DecimalRow current = addRow(
        "AmplifierCurrent", nullptr, &T::UnitA, AmplifierCurrentRange,
        [](LoopDrive& d) -> double& { return d.Channel.CurrentA; }, Kind::ElectricsAmplifierCurrent);
    column.AmplifierCurrent = current.Field;
    column.CurrentLabel = current.Label;
    column.CurrentForm = AddRatingForm(column.Box, loop, "AmplifierCurrent");
    const DecimalRow voltage = addRow(
        "AmplifierVoltage", nullptr, &T::UnitV, AmplifierVoltageRange,
        [](LoopDrive& d) -> double& { return d.Channel.VoltageV; }, Kind::ElectricsAmplifierVoltage);
    column.AmplifierVoltage = voltage.Field;
    column.VoltageLabel = voltage.Label;
    column.VoltageForm = AddRatingForm(column.Box, loop, "AmplifierVoltage");
    // An empty stretching row below the last one keeps the rows at the top of the box.
    grid->setRowStretch(grid->rowCount(), 1);

    // activated is emitted only for the user's choices, so WriteFields' setCurrentIndex never
    // turns into a model change.
    connect(column.ConductorKind, &QComboBox::activated, this, [this, loop] { ConductorChosen(loop); });
    connect(column.AmplifierKind, &QComboBox::activated, this, [this, loop] { AmplifierChosen(loop); });
    return column.Box;
}

QWidget* ElectricsWindow::CreateDesignGroup(QWidget* parent)
{
    DesignBox1 = MakeNamed<QGroupBox>(parent, "DesignBox1");
    // The layout is installed on the box, and AddDecimalRow finds it again through box->layout().
    new QGridLayout(DesignBox1);
    using T = ElectricsFormTexts;
    // Loop 0 gives bare names such as LevelEdit, and a step without a loop number.
    Level1 = AddDecimalRow(DesignBox1, 0, "Level", &T::Level, &T::UnitMaPerM, LevelRange,
                           [](ElectricsSettings& s) -> double& { return s.LevelMaPerM; },
                           {DesignStep::Kind::ElectricsLevel})
                 .Field;
    StandingHeight1 = AddDecimalRow(DesignBox1, 0, "StandingHeight", &T::StandingHeight, &T::UnitM, StandingHeightRange,
                                    [](ElectricsSettings& s) -> double& { return s.StandingHeightM; },
                                    {DesignStep::Kind::ElectricsStandingHeight})
                          .Field;
    m_captions.emplace_back(DesignBox1, &T::DesignHeading);
    return DesignBox1;
}

void ElectricsWindow::ConnectFields()
{
    // A single decimal key filter, owned by the window, serves every input field.
    auto* decimalKeys = new KeyFilter(KeySet::Decimal, this);
    for (const DecimalInput& input : m_inputs) {
        input.Field->installEventFilter(decimalKeys);
        m_fieldWatcher->Watch(input.Field);
    }
}

// ---- Texts --------------------------------------------------------------------

void ElectricsWindow::ApplyLanguage(const LanguageTexts& texts, const QString& applicationTitle)
{
    // The guard skips the copy when a caller passes this window's own texts back.
    if (&texts != &m_texts) m_texts = texts;
    m_applicationTitle = applicationTitle;
    UpdateCaptions();
    ApplyTooltips(this, ElectricsTooltips(), m_texts);
    // Recomputes so that the figures, plot and notes are worded in the new language too.
    Recompute();
}

void ElectricsWindow::UpdateCaptions()
{
    const ElectricsFormTexts& words = m_texts.ElectricsForm;
    setWindowTitle(FromUtf8(words.Title));
    if (EditMenu1) EditMenu1->setTitle(FromUtf8(m_texts.EditTexts[edittext::Menu]));
    // Each control's caption goes to its label, group title, menu title or action text; other
    // control types are passed over.
    for (const auto& [control, caption] : m_captions) {
        const QString text = FromUtf8(words.*caption);
        if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
        else if (auto* box = qobject_cast<QGroupBox*>(control)) box->setTitle(text);
        else if (auto* menu = qobject_cast<QMenu*>(control)) menu->setTitle(text);
        else if (auto* action = qobject_cast<QAction*>(control)) action->setText(text);
    }
    for (int loop = 1; loop <= 2; ++loop) {
        LoopColumn& column = m_loops[static_cast<std::size_t>(loop - 1)];
        const FormatArg number = std::int64_t{loop};
        // The heading pattern is formatted under RunCommand, with the loop number as its only
        // argument.
        RunCommand([&] {
            column.Box->setTitle(FromUtf8(FormatPattern(words.LoopHeading, {&number, 1}, CurrentNumberLocale())));
        });
        column.ConductorKind->setItemText(0, FromUtf8(words.RoundWire));
        column.ConductorKind->setItemText(1, FromUtf8(words.FlatTape));
        column.AmplifierKind->setItemText(0, FromUtf8(words.CurrentDrive));
        column.AmplifierKind->setItemText(1, FromUtf8(words.VoltageDrive));
        for (QComboBox* form : {column.CurrentForm, column.VoltageForm}) {
            form->setItemText(0, FromUtf8(words.RatingRms));
            form->setItemText(PeakForm, FromUtf8(words.RatingPeak));
        }
    }
    UpdateAmplifierCaptions();
}

// Reads the drive kind from m_settings, not from the combos. A current drive labels its rows rated
// current and compliance voltage; a voltage drive labels them maximum current and rated voltage.
void ElectricsWindow::UpdateAmplifierCaptions()
{
    const ElectricsFormTexts& words = m_texts.ElectricsForm;
    for (std::size_t loop = 0; loop < m_loops.size(); ++loop) {
        const bool currentDrive = m_settings.Electrics.Loops[loop].Channel.Kind == AmplifierKind::CurrentDrive;
        m_loops[loop].CurrentLabel->setText(FromUtf8(currentDrive ? words.RatedCurrent : words.MaximumCurrent));
        m_loops[loop].VoltageLabel->setText(FromUtf8(currentDrive ? words.ComplianceVoltage : words.RatedVoltage));
    }
}

// ---- Model <-> window ----------------------------------------------------------

void ElectricsWindow::ShowModel(const CalcSettings& settings)
{
    // Replaces the whole copy, so every field, combo, enabling and caption is rebuilt from the new
    // settings.
    m_settings = settings;
    WriteFields();
    Recompute();
}

void ElectricsWindow::WriteFields()
{
    const NumberLocale locale = CurrentNumberLocale();
    // Each rating field shows its value in the form its combo currently selects.
    for (const DecimalInput& input : m_inputs)
        ShowInField(input.Field, ShownRating(input.Value(m_settings.Electrics), input.Form, locale));
    for (std::size_t loop = 0; loop < m_loops.size(); ++loop) {
        const LoopDrive& drive = m_settings.Electrics.Loops[loop];
        // setCurrentIndex does not emit activated, so this does not call ConductorChosen or
        // AmplifierChosen.
        m_loops[loop].ConductorKind->setCurrentIndex(drive.Wire.Kind == ConductorKind::FlatTape ? 1 : 0);
        m_loops[loop].AmplifierKind->setCurrentIndex(drive.Channel.Kind == AmplifierKind::VoltageDrive ? 1 : 0);
    }
    UpdateEnabling();
    UpdateAmplifierCaptions();
}

// Stores the text as the field holds it after setText, so FieldLeft and the undo-key test compare
// like with like. The field's last valid text follows it.
void ElectricsWindow::ShowInField(QLineEdit* field, const QString& text)
{
    field->setText(text);
    m_givenTexts.insert(field, field->text());
    m_fieldWatcher->Remember(field);
}

void ElectricsWindow::UpdateEnabling()
{
    // Loop 2's column keeps its values while there is one loop, greyed.
    m_loops[1].Box->setEnabled(m_settings.TwoLoops);
    for (std::size_t loop = 0; loop < m_loops.size(); ++loop) {
        // A round wire uses the cross-section field; a flat tape uses width and thickness.
        const bool tape = m_settings.Electrics.Loops[loop].Wire.Kind == ConductorKind::FlatTape;
        m_loops[loop].CrossSection->setEnabled(!tape);
        m_loops[loop].TapeWidth->setEnabled(tape);
        m_loops[loop].TapeThickness->setEnabled(tape);
    }
}

// ---- The user's changes ----------------------------------------------------------

bool ElectricsWindow::FieldLeft(QLineEdit* field)
{
    // A field the user did not change keeps the model's exact value: it
    // shows it rounded to 15 digits.
    if (field->text() == m_givenTexts.value(field)) return true;
    const auto input = std::find_if(m_inputs.begin(), m_inputs.end(), [field](const DecimalInput& candidate) {
        return candidate.Field == field;
    });
    if (input == m_inputs.end()) return true;
    if (!NormaliseDecimalField(field)) {
        RejectFieldText(field, *m_fieldWatcher, Rejection());
        return false;
    }
    // A rating entered as peak is checked against the peak's limits, with
    // the slack of the 6 digits a peak is shown to (a limit shown rounded
    // up is taken again), and kept as RMS within the RMS limits.
    const double shown = TextToFloat(ToUtf8(field->text()), CurrentNumberLocale());
    const double perModel = ShownPerModel(input->Form);
    const ValueRange peakRange{input->Range.Minimum * perModel, input->Range.Maximum * perModel};
    const double slack = perModel == 1.0 ? 0.0 : 1e-5;
    // With an RMS maximum of 10, the peak maximum is 14.1421356…, and the slack raises it to about
    // 14.14228. A typed 14.1422 is therefore taken, and the clamp below stores exactly 10.
    if (!ValueRange{peakRange.Minimum * (1.0 - slack), peakRange.Maximum * (1.0 + slack)}.Holds(shown)) {
        // RMS refusals quote the exact limits; peak refusals quote SaidLimit's inward-rounded
        // ones.
        RejectOutOfRange(field,
                         perModel == 1.0
                             ? peakRange
                             : ValueRange{SaidLimit(peakRange.Minimum, true), SaidLimit(peakRange.Maximum, false)});
        return false;
    }
    // Converted back to RMS and held to the RMS range: 14.1422 / √2 = 10.00004 becomes 10.
    const double value = std::clamp(shown / perModel, input->Range.Minimum, input->Range.Maximum);
    m_fieldWatcher->Remember(field);
    // The typed text becomes the field's given text, so leaving the field again without edits
    // returns early, and the undo keys go back to the window.
    m_givenTexts.insert(field, field->text());
    const auto valueOf = input->Value;
    ApplyChange([&valueOf, value](ElectricsSettings& settings) { valueOf(settings) = value; }, input->Step);
    return true;
}

// all_of stops at the first refused field, which has already shown its message and kept the focus.
bool ElectricsWindow::TakeTypedText()
{
    // Each field left was taken then: only the one typed in has text of its own.
    return std::all_of(m_inputs.begin(), m_inputs.end(),
                       [this](const DecimalInput& input) { return FieldLeft(input.Field); });
}

// Redisplays the stored value in the chosen form; ShowInField makes the new text the given one, so
// it does not count as typing. For example, 10 shows as 14.1421 under peak, and as 10 again under
// RMS.
void ElectricsWindow::RatingFormChosen(QComboBox* form)
{
    // The same rating, shown in the form chosen: the model does not change.
    const auto input = std::find_if(m_inputs.begin(), m_inputs.end(), [form](const DecimalInput& candidate) {
        return candidate.Form == form;
    });
    // A form that belongs to no input is ignored.
    if (input == m_inputs.end()) return;
    ShowInField(input->Field, ShownRating(input->Value(m_settings.Electrics), form, CurrentNumberLocale()));
}

void ElectricsWindow::RejectOutOfRange(QLineEdit* field, ValueRange range)
{
    // The pattern receives two arguments, the minimum and the maximum.
    const std::array<FormatArg, 2> limits{range.Minimum, range.Maximum};
    RunCommand([&] {
        m_messages.Inform(this, m_applicationTitle,
                          FromUtf8(FormatPattern(m_texts.ElectricsForm.OutOfRange, limits, CurrentNumberLocale())));
    });
    // As RejectFieldText does: the field gets back its last valid text and the focus.
    field->setText(m_fieldWatcher->LastValidText(field));
    field->setFocus(Qt::OtherFocusReason);
}

void ElectricsWindow::ConductorChosen(int loop)
{
    const auto kind = m_loops[static_cast<std::size_t>(loop - 1)].ConductorKind->currentIndex() == 1
                        ? ConductorKind::FlatTape
                        : ConductorKind::RoundWire;
    ApplyChange(
        [loop, kind](ElectricsSettings& settings) {
            settings.Loops[static_cast<std::size_t>(loop - 1)].Wire.Kind = kind;
        },
        {DesignStep::Kind::ElectricsConductor, loop});
}

void ElectricsWindow::AmplifierChosen(int loop)
{
    const auto kind = m_loops[static_cast<std::size_t>(loop - 1)].AmplifierKind->currentIndex() == 1
                        ? AmplifierKind::VoltageDrive
                        : AmplifierKind::CurrentDrive;
    ApplyChange(
        [loop, kind](ElectricsSettings& settings) {
            settings.Loops[static_cast<std::size_t>(loop - 1)].Channel.Kind = kind;
        },
        {DesignStep::Kind::ElectricsAmplifier, loop});
}

// The local copy changes first, so UpdateEnabling, the captions and Recompute all read the new
// value. With no m_editModel set, the change stays in this window only.
void ElectricsWindow::ApplyChange(const Change& change, const DesignStep& step)
{
    // The window shows the change at once; the design document takes it
    // too, so that it is saved and the caption's * follows.
    change(m_settings.Electrics);
    if (m_editModel) m_editModel(change, step);
    UpdateEnabling();
    UpdateAmplifierCaptions();
    Recompute();
}

// The bundle that DecimalField's rejection uses: messages, this window as owner, the title and the
// texts.
RejectionNotice ElectricsWindow::Rejection()
{
    return {m_messages, this, m_applicationTitle, m_texts};
}

// ---- Figures -----------------------------------------------------------------------

void ElectricsWindow::Recompute()
{
    const NumberLocale locale = CurrentNumberLocale();
    try {
        const ElectricsFigures figures = ComputeElectrics(m_settings);
        const ElectricsWords words = WordElectrics(m_settings, figures, m_texts.Electrics, locale);
        // Plot1 was created as a PlotView in CreateControls.
        static_cast<PlotView*>(Plot1)->SetContent(BuildElectricsPlot(ElectricsCurves(m_settings, figures),
                                                                     m_texts.Electrics, locale));
        FillTable(*Figures1, words);
        Verdicts1->setText(VerdictHtml(words.Verdicts));
        QStringList notes;
        for (const std::string& line : words.Rules) notes << FromUtf8(line);
        for (const std::string& line : words.Notes) notes << FromUtf8(line);
        Notes1->setText(notes.join(u'\n'));
    } catch (const std::exception& error) {
        // Said in the window, not in a message box: the window recomputes
        // with every keystroke in the main window.
        Figures1->clear();
        Figures1->setRowCount(0);
        static_cast<PlotView*>(Plot1)->SetContent(std::nullopt);
        Verdicts1->clear();
        Notes1->setText(FromUtf8(FailureMessage(error, m_texts, locale)));
    }
}

// ---- Export and print ----------------------------------------------------------------

void ElectricsWindow::RunCommand(const std::function<void()>& command)
{
    ferrano::RunCommand(m_messages, this, m_applicationTitle, m_texts, command);
}

bool ElectricsWindow::TakeDesignInput()
{
    // Takes this window's typed text first, then the rest of the design; false stops the export or
    // print.
    return m_designInput.Take([this] { return TakeTypedText(); });
}

// The file name comes from the ElectricsFile pattern plus .pdf. For a saved design it is placed in
// the design's folder; for an unsaved one it is the bare name.
QString ElectricsWindow::SuggestedExportFile() const
{
    const QString designPath = m_designPath ? m_designPath() : QString();
    const FormatArg name = ToUtf8(DesignName(designPath, m_texts));
    const QString file = FromUtf8(FormatPattern(m_texts.ElectricsForm.ElectricsFile, {&name, 1}, CurrentNumberLocale()))
                       + QStringLiteral(".pdf");
    return designPath.isEmpty() ? file : QFileInfo(designPath).dir().filePath(file);
}

ElectricsPageContent ElectricsWindow::PageContent() const
{
    const QString designPath = m_designPath ? m_designPath() : QString();
    // The page names the design by its file name only, and leaves the name empty while the design
    // is unsaved.
    const std::string designName = designPath.isEmpty() ? std::string() : ToUtf8(QFileInfo(designPath).fileName());
    return ElectricsPageForDesign(m_settings, m_texts, CurrentNumberLocale(), designName, font());
}

void ElectricsWindow::ExportPdf1Click()
{
    // A refused field stops the export before the file dialog opens.
    if (!TakeDesignInput()) return;
    RunCommand([this] {
        const std::optional<QString> path = m_dialogs.ExportFileName(this, FromUtf8(m_texts.ElectricsForm.PdfFilter),
                                                                     QStringLiteral("pdf"), SuggestedExportFile());
        // A cancelled file dialog writes nothing.
        if (!path) return;
        const ElectricsPageContent page = PageContent();
        const QString file = WithExtension(*path, u"pdf");
        // WriteFileAtomically returns a failure only when the write did not succeed; it is then
        // reported with the file's name.
        if (const std::optional<WriteFailure> failure = WriteFileAtomically(file, ElectricsPdf(page, page.Title)))
            m_messages.ShowError(
                this, m_applicationTitle,
                FromUtf8(SaveFailureMessage(m_texts.ElectricsForm.CannotSave, file, *failure, CurrentNumberLocale())));
    });
}

void ElectricsWindow::Print1Click()
{
    if (!TakeDesignInput()) return;
    RunCommand([this] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(FromUtf8(m_texts.ElectricsForm.Title));
        // A cancelled printer setup prints nothing.
        if (!m_dialogs.SetUpPrinter(this, printer)) return;
        QPainter painter;
        if (!painter.begin(&printer)) {
            m_messages.ShowError(this, m_applicationTitle, FromUtf8(m_texts.ElectricsForm.PrintFailed));
            return;
        }
        // The page fills the printer's whole page rectangle in device pixels, at high resolution.
        PaintElectricsPage(painter, QRectF(0, 0, printer.width(), printer.height()), PageContent());
        painter.end();
    });
}

} // namespace ferrano
