/*
 * Shows the coverage map of one design with a side column of mode check boxes, figures, a legend
 * and a floor plan panel, and exports, prints and edits that map. ShowModel is the way in: it
 * stores the settings, recomputes the figures, loads and shows the floor plan, then UpdateScene
 * builds one MapScene that the canvas and the legend both draw. In the code here m_settings is
 * written only at construction and by ShowModel. Edits made here (canvas drags, plan fields,
 * calibration, placing, area actions) are not written into m_settings; they go through the
 * m_editDesign callback as one design step each. Exports and printing first take any text still
 * typed in the plan fields, and stop if that text is refused.
 */
#include "ui/FieldMapWindow.h"

#include "core/FieldChecks.h"
#include "core/NumberText.h"
#include "design/DesignMessages.h"
#include "files/FileNames.h"
#include "lang/FailureMessage.h"
#include "lang/Pattern.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"
#include "lang/UserSettings.h"
#include "map/FloorPlanPicture.h"
#include "map/FloorPlanPlacement.h"
#include "map/FloorPlanWording.h"
#include "map/InterfaceFont.h"
#include "map/MapEditing.h"
#include "map/MapExport.h"
#include "map/MapPicture.h"
#include "map/MapReading.h"
#include "map/MapWording.h"
#include "ui/CommandRunner.h"
#include "ui/CommonDialogs.h"
#include "ui/DecimalField.h"
#include "ui/DesignUndoKeys.h"
#include "ui/FocusWatcher.h"
#include "ui/MapCanvas.h"
#include "ui/Messages.h"
#include "ui/NamedWidgets.h"
#include "ui/Tooltips.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace ferrano {

namespace {

// One zoom in multiplies the scale by 1.5 and one zoom out divides it by 1.5, so an in followed by
// an out returns to the same scale, up to floating point rounding.
constexpr double ZoomStep = 1.5;

// The legend beside the picture: the same drawing the exports carry,
// listing undefined points where the canvas' field has some.
class LegendView : public QWidget {
public:
    // The canvas is only read, at each paint, to learn whether its computed field has undefined
    // points; the canvas must live as long as the legend.
    LegendView(QWidget* parent, const MapCanvas& canvas) : QWidget(parent), m_canvas(canvas) {}

    // The scene is copied and its font replaced by this widget's own font. The minimum height is
    // the font height times 1.6 times 8, truncated: a 13 px font gives 13 × 1.6 × 8 = 166.4, so
    // 166 px.
    void SetScene(const MapScene& scene)
    {
        m_scene = scene;
        m_scene.Font = font();
        m_shown = true;
        setMinimumHeight(static_cast<int>(fontMetrics().height() * 1.6 * 8));
        update();
    }

protected:
    // Nothing is drawn until the first SetScene. The font is set again on every paint because the
    // widget's font can change after the scene was handed over.
    void paintEvent(QPaintEvent*) override
    {
        if (!m_shown) return;
        QPainter painter(this);
        m_scene.Font = font();
        // The undefined entry follows the canvas' field as it is at paint time; the canvas'
        // FieldComputed signal repaints the legend, so the entry appears once the field is ready.
        PaintLegend(painter, LayOutLegend(QRectF(rect()), m_scene, HasUndefined(m_canvas.Field())), font());
    }

private:
    const MapCanvas& m_canvas;
    MapScene m_scene;
    bool m_shown = false;
};

} // namespace

// Each create step needs the one before it: menus take the actions, controls connect Fit and zoom
// actions, and ApplyLanguage words every widget these steps made. With the default settings it
// also clears the figures and draws an empty scene.
FieldMapWindow::FieldMapWindow(const LanguageTexts& texts, const QString& applicationTitle, MessageService& messages,
                               CommonDialogs& dialogs, UserSettings& userSettings, QWidget* owner)
    : QMainWindow(owner, Qt::Window), m_texts(texts), m_applicationTitle(applicationTitle), m_messages(messages),
      m_dialogs(dialogs), m_userSettings(userSettings)
{
    setObjectName(QStringLiteral("FieldMapForm"));
    setFont(InterfaceFont());
    // The window holds default settings until ShowModel gives it a model, so Scene and the status
    // texts always have settings to read.
    SetDefaults(m_settings, "");
    CreateActions();
    CreateMenus();
    CreateControls();
    ApplyLanguage(texts, applicationTitle);
    resize(960, 640);
}

FieldMapWindow::~FieldMapWindow() = default;

void FieldMapWindow::CreateActions()
{
    // These actions are created and given their shortcuts here; their texts come later from
    // ApplyLanguage.
    ExportPng1 = MakeNamedAction(this, "ExportPng1", {});
    ExportPdf1 = MakeNamedAction(this, "ExportPdf1", {});
    Print1 = MakeNamedAction(this, "Print1", {});
    Print1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Close1 = MakeNamedAction(this, "Close1", {});
    Fit1 = MakeNamedAction(this, "Fit1", {});
    Fit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    ZoomIn1 = MakeNamedAction(this, "ZoomIn1", {});
    ZoomIn1->setShortcut(QKeySequence::ZoomIn);
    ZoomOut1 = MakeNamedAction(this, "ZoomOut1", {});
    ZoomOut1->setShortcut(QKeySequence::ZoomOut);
    FixedScale1 = MakeNamedAction(this, "FixedScale1", {});
    FixedScale1->setCheckable(true);
    // Fixed scale and grid lines start from the user settings and write them back on each click.
    FixedScale1->setChecked(m_userSettings.FixedMapScale());
    connect(FixedScale1, &QAction::triggered, this, &FieldMapWindow::FixedScale1Click);
    GridLines1 = MakeNamedAction(this, "GridLines1", {});
    GridLines1->setCheckable(true);
    GridLines1->setChecked(m_userSettings.MapGridLines());
    connect(GridLines1, &QAction::triggered, this, &FieldMapWindow::GridLines1Click);
    LoopElectrics1 = MakeNamedAction(this, "LoopElectrics1", {});
    // The entry does nothing until an electrics opener has been given to the window.
    connect(LoopElectrics1, &QAction::triggered, this, [this] {
        if (m_openElectrics) m_openElectrics();
    });
    connect(ExportPng1, &QAction::triggered, this, &FieldMapWindow::ExportPng1Click);
    connect(ExportPdf1, &QAction::triggered, this, &FieldMapWindow::ExportPdf1Click);
    connect(Print1, &QAction::triggered, this, &FieldMapWindow::Print1Click);
    connect(Close1, &QAction::triggered, this, &QWidget::close);
    FloorPlan1 = MakeNamedAction(this, "FloorPlan1", {});
    connect(FloorPlan1, &QAction::triggered, this, &FieldMapWindow::FloorPlan1Click);
    PlacePlanPoint1 = MakeNamedAction(this, "PlacePlanPoint1", {});
    connect(PlacePlanPoint1, &QAction::triggered, this, &FieldMapWindow::PlacePlanPoint1Click);
    AreaToLoops1 = MakeNamedAction(this, "AreaToLoops1", {});
    // Either area action passes an empty optional to SetAreaTo when there are no loops or no shown
    // plan picture, and SetAreaTo then does nothing.
    connect(AreaToLoops1, &QAction::triggered, this,
            [this] { SetAreaTo(AreaAroundLoops(m_settings), DesignStep::Kind::AreaToLoops); });
    AreaToPlan1 = MakeNamedAction(this, "AreaToPlan1", {});
    connect(AreaToPlan1, &QAction::triggered, this, [this] {
        // Without a shown picture there is no size to fit the area around, so the action does
        // nothing.
        const auto picture = ShownPlanPicture();
        if (picture) SetAreaTo(AreaAroundPlan(m_settings, picture->Size()), DesignStep::Kind::AreaToPlan);
    });
}

void FieldMapWindow::CreateMenus()
{
    // The menu bar gets the interface font separately from the window.
    setMenuBar(MakeNamed<QMenuBar>(this, "MapMenuBar1"));
    menuBar()->setFont(InterfaceFont());
    File1 = MakeNamed<QMenu>(menuBar(), "File1");
    File1->addAction(FloorPlan1);
    File1->addSeparator();
    File1->addActions({ExportPng1, ExportPdf1, Print1});
    File1->addSeparator();
    File1->addAction(Close1);
    View1 = MakeNamed<QMenu>(menuBar(), "View1");
    View1->addActions({Fit1, ZoomIn1, ZoomOut1});
    View1->addSeparator();
    View1->addAction(FixedScale1);
    View1->addAction(GridLines1);
    // The snap submenu sits in View between the grid lines entry and the electrics entry, because
    // the actions are added in this order.
    CreateSnapMenu();
    View1->addSeparator();
    View1->addAction(LoopElectrics1);
    View1->setToolTipsVisible(true); // what the fixed scale is for
    for (QMenu* menu : {File1, View1}) {
        menu->setFont(InterfaceFont());
        menuBar()->addMenu(menu);
    }
    // The window itself holds every menu action as well, so their shortcuts belong to the window.
    addActions(File1->actions() + View1->actions());
}

void FieldMapWindow::CreateControls()
{
    // The canvas takes all width left by the side column, which is fixed at 260 px.
    auto* client = MakeNamed<QWidget>(this, "MapClient");
    auto* layout = new QHBoxLayout(client);
    MapCanvas1 = MakeNamed<MapCanvas>(client, "MapCanvas1");
    layout->addWidget(MapCanvas1, 1);
    auto* side = MakeNamed<QWidget>(client, "MapSide");
    side->setFixedWidth(260);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    SignedBox1 = MakeNamed<QCheckBox>(side, "SignedBox1");
    DecibelBox1 = MakeNamed<QCheckBox>(side, "DecibelBox1");
    DecibelBox1->setChecked(m_userSettings.MapDecibels());
    Figures1 = MakeNamed<QLabel>(side, "Figures1");
    Figures1->setWordWrap(true);
    Figures1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Figures1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The legend needs the canvas to exist already, since it keeps a reference to it.
    Legend1 = new LegendView(side, *MapCanvas1);
    Legend1->setObjectName(QStringLiteral("Legend1"));
    column->addWidget(SignedBox1);
    column->addWidget(DecibelBox1);
    // The plan panel is placed between the check boxes and the figures; it stays hidden until a
    // plan is shown.
    CreatePlanPanel(column);
    column->addWidget(Figures1);
    column->addWidget(Legend1);
    column->addStretch(1);
    layout->addWidget(side);
    setCentralWidget(client);
    Status1 = MakeNamed<QLabel>(this, "Status1");
    PickPrompt1 = MakeNamed<QLabel>(this, "PickPrompt1");
    // The pick prompt stays at its own width and the pointer status takes the rest of the status
    // bar.
    statusBar()->addWidget(PickPrompt1);
    statusBar()->addWidget(Status1, 1);

    connect(SignedBox1, &QCheckBox::clicked, this, &FieldMapWindow::SignedBox1Click);
    connect(DecibelBox1, &QCheckBox::clicked, this, &FieldMapWindow::DecibelBox1Click);
    connect(Fit1, &QAction::triggered, MapCanvas1, &MapCanvas::Fit);
    connect(ZoomIn1, &QAction::triggered, this, [this] { MapCanvas1->ZoomBy(ZoomStep); });
    connect(ZoomOut1, &QAction::triggered, this, [this] { MapCanvas1->ZoomBy(1.0 / ZoomStep); });
    connect(MapCanvas1, &MapCanvas::PointerMoved, this, &FieldMapWindow::ShowPointer);
    // Leaving the canvas, or dismissing the ruler, clears the status so no stale reading stays.
    connect(MapCanvas1, &MapCanvas::PointerLeft, Status1, &QLabel::clear);
    connect(MapCanvas1, &MapCanvas::FieldComputed, Legend1, qOverload<>(&QWidget::update));
    connect(MapCanvas1, &MapCanvas::RulerMoved, this, &FieldMapWindow::ShowRuler);
    connect(MapCanvas1, &MapCanvas::RulerDismissed, Status1, &QLabel::clear);
    // The canvas snaps to the step saved from the last session.
    MapCanvas1->SetSnapStep(m_userSettings.MapSnapStep());
    // Every canvas edit is handed to CommitEdit, whose result tells the canvas whether the design
    // took it.
    MapCanvas1->SetCommitEdit([this](const LoopEdit& edit) { return CommitEdit(edit); });
    connect(MapCanvas1, &MapCanvas::DragMoved, this, &FieldMapWindow::ShowDrag);
    connect(MapCanvas1, &MapCanvas::HandlePointed, this, &FieldMapWindow::ShowHandle);
    connect(MapCanvas1, &MapCanvas::EditRefused, this, &FieldMapWindow::ShowRefusal);
    connect(MapCanvas1, &MapCanvas::PointPicked, this, &FieldMapWindow::PlanPointPicked);
}

void FieldMapWindow::ApplyLanguage(const LanguageTexts& texts, const QString& applicationTitle)
{
    // The guard skips the copy when the caller passes this window's own texts; otherwise the new
    // texts replace the old ones.
    if (&texts != &m_texts) m_texts = texts;
    m_applicationTitle = applicationTitle;
    const MapTexts& map = m_texts.Map;
    setWindowTitle(FromUtf8(map.Title));
    File1->setTitle(FromUtf8(map.FileMenu));
    ExportPng1->setText(FromUtf8(map.ExportPng));
    ExportPdf1->setText(FromUtf8(map.ExportPdf));
    Print1->setText(FromUtf8(map.Print));
    Close1->setText(FromUtf8(map.Close));
    View1->setTitle(FromUtf8(map.ViewMenu));
    // The edit menu exists only after AddEditMenu, so it is renamed only when present.
    if (EditMenu1) EditMenu1->setTitle(FromUtf8(m_texts.EditTexts[edittext::Menu]));
    Fit1->setText(FromUtf8(map.Fit));
    ZoomIn1->setText(FromUtf8(map.ZoomIn));
    ZoomOut1->setText(FromUtf8(map.ZoomOut));
    FixedScale1->setText(FromUtf8(map.FixedScale));
    GridLines1->setText(FromUtf8(map.Reading.GridLines));
    LoopElectrics1->setText(FromUtf8(m_texts.ElectricsForm.ViewEntry));
    SignedBox1->setText(FromUtf8(map.Signed));
    DecibelBox1->setText(FromUtf8(map.Decibels));
    ApplySnapTexts();
    MapCanvas1->SetEditTexts(m_texts.MapEdit);
    ApplyPlanLanguage();
    ApplyTooltips(this, FieldMapTooltips(), m_texts);
    // A status in the old language would stay until the pointer moved; it is cleared, and a shown
    // ruler is worded again at once.
    Status1->clear();
    if (const std::optional<Ruler>& ruler = MapCanvas1->ShownRuler()) ShowRuler(*ruler);
    // Figures and scene carry words and formatted numbers, so both are rebuilt in the new
    // language.
    UpdateFigures();
    UpdateScene();
}

void FieldMapWindow::ShowModel(const CalcSettings& settings)
{
    m_settings = settings;
    // Signed values mean something only where the model shows them; the
    // choice remembered comes back with a model that shows them.
    SignedBox1->setEnabled(m_settings.ShowNegativeValues);
    // Signed comes back checked only when the model shows negative values, the user last chose it,
    // and decibels are off; the two modes never show together.
    SignedBox1->setChecked(SignedBox1->isEnabled() && m_userSettings.MapSigned() && !DecibelBox1->isChecked());
    m_figures = MapFigures(m_settings);
    // ShowPlan runs before UpdateScene because the scene's plan picture depends on the path it
    // loads.
    ShowPlan();
    UpdateFigures();
    UpdateScene();
}

MapScene FieldMapWindow::Scene(bool forPage) const
{
    // Decibels wins over signed, and magnitude is the fallback when neither box is checked.
    const MapMode mode = DecibelBox1->isChecked() ? MapMode::Decibels
                       : SignedBox1->isChecked()  ? MapMode::Signed
                                                  : MapMode::Magnitude;
    // With no figures the scene gets a null pointer.
    const CoverageFigures* figures = m_figures ? &*m_figures : nullptr;
    MapOptions options;
    options.Mode = mode;
    options.PageTexts = forPage;
    options.Range = FixedScale1->isChecked() ? ScaleRange::Fixed : ScaleRange::ListeningArea;
    options.GridLines = GridLines1->isChecked();
    // The design's file name appears only when a path source is set and gives a non-empty path: a
    // path ending in house.fmd gives house.fmd.
    if (const QString path = m_designPath ? m_designPath() : QString(); !path.isEmpty())
        options.DesignName = ToUtf8(QFileInfo(path).fileName());
    MapScene scene = BuildMapScene(m_settings, m_texts.Map, CurrentNumberLocale(), options, figures, font());
    // The plan picture is added after the build and is null when the model's plan is not the one
    // loaded.
    scene.Plan = ShownPlanPicture();
    return scene;
}

void FieldMapWindow::UpdateScene()
{
    // The window shows the figures beside the picture, and says there when
    // their patterns do not fit; an export words its page when it is made,
    // and says it then.
    const MapScene scene = Scene(false);
    // Canvas and legend draw the same scene, so their colours and ranges agree.
    MapCanvas1->SetScene(scene);
    // The cast holds because CreateControls always makes Legend1 a LegendView.
    static_cast<LegendView*>(Legend1)->SetScene(scene);
}

void FieldMapWindow::UpdateFigures()
{
    // With no figures the label is emptied rather than left with an older model's lines.
    if (!m_figures) {
        Figures1->clear();
        return;
    }
    try {
        QStringList lines;
        for (const std::string& line : FigureLines(*m_figures, m_texts.Map, CurrentNumberLocale()))
            lines << FromUtf8(line);
        // One figure per line, joined with line breaks.
        Figures1->setText(lines.join(u'\n'));
    } catch (const std::exception& error) {
        // A failure clears the label and is reported in a message box, so no half-formatted
        // figures stay shown.
        Figures1->clear();
        m_messages.ShowError(this, m_applicationTitle, FromUtf8(FailureMessage(error, m_texts, CurrentNumberLocale())));
    }
}

void FieldMapWindow::ShowPointer(WorldPoint point)
{
    try {
        // The status is worded from the settings and the world point under the pointer.
        Status1->setText(FromUtf8(PointStatus(m_settings, point, m_texts.Map, CurrentNumberLocale())));
    } catch (const std::exception& error) {
        // A pattern that does not fit shows why instead of a wrong text.
        Status1->setText(FromUtf8(FailureMessage(error, m_texts, CurrentNumberLocale())));
    }
}

void FieldMapWindow::SignedBox1Click()
{
    // Checking one mode unchecks the other; unchecking leaves both off, which means magnitude.
    if (SignedBox1->isChecked()) DecibelBox1->setChecked(false);
    RememberMode();
    UpdateScene();
}

void FieldMapWindow::DecibelBox1Click()
{
    if (DecibelBox1->isChecked()) SignedBox1->setChecked(false);
    RememberMode();
    UpdateScene();
}

// Both boxes are saved on every mode change, so the saved pair never disagrees with what is shown.
void FieldMapWindow::RememberMode()
{
    m_userSettings.WriteMapDecibels(DecibelBox1->isChecked());
    m_userSettings.WriteMapSigned(SignedBox1->isChecked());
}

void FieldMapWindow::FixedScale1Click()
{
    // The saved choice follows the action at once, and the scene is rebuilt with the new range.
    m_userSettings.WriteFixedMapScale(FixedScale1->isChecked());
    UpdateScene();
}

void FieldMapWindow::GridLines1Click()
{
    // Grid lines are saved and redrawn the same way as the fixed scale.
    m_userSettings.WriteMapGridLines(GridLines1->isChecked());
    UpdateScene();
}

void FieldMapWindow::ShowRuler(const Ruler& ruler)
{
    // The locale is read once so the canvas label and the status use the same number format.
    const NumberLocale locale = CurrentNumberLocale();
    try {
        // The label on the canvas and the fuller status text are made from the same ruler.
        MapCanvas1->SetRulerLabel(FromUtf8(RulerLabel(ruler, m_texts.Map.Reading, locale)));
        Status1->setText(FromUtf8(RulerStatus(ruler, m_texts.Map.Reading, locale)));
    } catch (const std::exception& error) {
        // A pattern that does not fit shows why instead of a wrong text.
        MapCanvas1->SetRulerLabel(QString());
        Status1->setText(FromUtf8(FailureMessage(error, m_texts, locale)));
    }
}

void FieldMapWindow::RunCommand(const std::function<void()>& command)
{
    // Each command runs through the shared runner with this window, its title and its texts.
    ferrano::RunCommand(m_messages, this, m_applicationTitle, m_texts, command);
}

void FieldMapWindow::SaveBytes(const QString& path, const QByteArray& bytes)
{
    // The file is written whole or not at all; a failure names the path in an error message.
    if (const std::optional<WriteFailure> failure = WriteFileAtomically(path, bytes))
        m_messages.ShowError(
            this, m_applicationTitle,
            FromUtf8(SaveFailureMessage(m_texts.Map.CannotSave, path, *failure, CurrentNumberLocale())));
}

void FieldMapWindow::ExportPng1Click()
{
    // Text still typed in a plan field is taken first; if it is refused, nothing is exported.
    if (!TakeDesignInput()) return;
    RunCommand([this] {
        const std::optional<QString> path = m_dialogs.ExportFileName(
            this, FromUtf8(m_texts.Map.PngFilter), QStringLiteral("png"), SuggestedExportFile(QStringLiteral("png")));
        if (!path) return;
        // The buttons say what every other OK and Cancel of the language says.
        const CommonDialogs::SizeTexts texts{
            FromUtf8(m_texts.Map.SizeTitle), FromUtf8(m_texts.Map.SizeWidth), FromUtf8(m_texts.Map.SizeHeight),
            FromUtf8(m_texts.DialogTexts[dialog::OkButton]), FromUtf8(m_texts.CloseQuestion.Cancel)};
        // The size dialog is given the smallest and largest side, and its answer is clamped again
        // below so that any size outside these limits is brought within them before drawing.
        const std::optional<QSize> size = m_dialogs.ChooseImageSize(this, DefaultExportSize, SmallestExportSide,
                                                                    LargestExportSide, texts);
        if (!size) return;
        // The whole design, whatever part the window shows.
        const MapScene scene = Scene();
        const QSize bounded(std::clamp(size->width(), SmallestExportSide, LargestExportSide),
                            std::clamp(size->height(), SmallestExportSide, LargestExportSide));
        // The extension is added to the chosen path as needed.
        SaveBytes(WithExtension(*path, u"png"), MapPng(bounded, DesignWorld(scene), scene));
    });
}

void FieldMapWindow::ExportPdf1Click()
{
    // As with the picture export, typed plan text is taken first and a refusal stops the export.
    if (!TakeDesignInput()) return;
    RunCommand([this] {
        const std::optional<QString> path = m_dialogs.ExportFileName(
            this, FromUtf8(m_texts.Map.PdfFilter), QStringLiteral("pdf"), SuggestedExportFile(QStringLiteral("pdf")));
        if (!path) return;
        const MapScene scene = Scene();
        // The PDF has no size dialog; its page carries the window title as its title text.
        SaveBytes(WithExtension(*path, u"pdf"), MapPdf(DesignWorld(scene), scene, FromUtf8(m_texts.Map.Title)));
    });
}

bool FieldMapWindow::TakeDesignInput()
{
    // TakeTypedText is the check handed over; a false result stops the export or print that asked.
    return m_designInput.Take([this] { return TakeTypedText(); });
}

QString FieldMapWindow::SuggestedExportFile(const QString& extension) const
{
    // With no design path an empty path is passed, and the suggested name is built from the map
    // file pattern and the extension.
    return SuggestedOutputFile(m_designPath ? m_designPath() : QString(), designtext::MapFile, extension, m_texts,
                               CurrentNumberLocale());
}

void FieldMapWindow::Print1Click()
{
    // Printing stops, like the exports, when typed plan text is refused.
    if (!TakeDesignInput()) return;
    RunCommand([this] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(FromUtf8(m_texts.Map.Title));
        // Landscape is only the starting orientation; the printer dialog can change it, and
        // cancelling it prints nothing.
        printer.setPageOrientation(QPageLayout::Landscape);
        if (!m_dialogs.SetUpPrinter(this, printer)) return;
        QPainter painter;
        // A painter that cannot start on the printer gives a print failure message and nothing is
        // drawn.
        if (!painter.begin(&printer)) {
            m_messages.ShowError(this, m_applicationTitle, FromUtf8(m_texts.Map.PrintFailed));
            return;
        }
        MapScene scene = Scene();
        // The page is measured in printer device pixels, and the scene font is scaled to that page
        // so text keeps its size on paper.
        const QRectF page(0, 0, printer.width(), printer.height());
        scene.Font = PageFont(scene.Font, page.size());
        PaintMapPage(painter, page, DesignWorld(scene), scene, PrintedMapSide);
        painter.end();
    });
}

void FieldMapWindow::AddEditMenu(QAction* undo, QAction* redo)
{
    // The edit menu is inserted before View, so the menu bar reads File, Edit, View.
    EditMenu1 = MakeNamed<QMenu>(menuBar(), "EditMenu1");
    EditMenu1->setFont(InterfaceFont());
    EditMenu1->addActions({undo, redo});
    EditMenu1->addSeparator();
    EditMenu1->addActions({AreaToLoops1, AreaToPlan1});
    EditMenu1->addSeparator();
    EditMenu1->addAction(PlacePlanPoint1);
    EditMenu1->setTitle(FromUtf8(m_texts.EditTexts[edittext::Menu]));
    menuBar()->insertMenu(View1->menuAction(), EditMenu1);
    // Undo and redo also belong to the window so their shortcuts work when no menu is open.
    addActions({undo, redo});
    auto* keys = new DesignUndoKeys(
        [this](const QLineEdit* field) { return field->text() != m_planGivenTexts.value(field); }, {undo, redo}, this);
    for (const PlanField& field : m_planFields) field.Field->installEventFilter(keys);
}

// ---- The floor plan ------------------------------------------------------------------

void FieldMapWindow::CreatePlanPanel(QVBoxLayout* column)
{
    // On entering a field its text is remembered as valid; on leaving it the text is checked and
    // applied. Return does the same check without leaving.
    m_planWatcher = new FocusWatcher([this](QLineEdit* field) { m_planWatcher->Remember(field); },
                                     [this](QLineEdit* field) { PlanFieldLeft(field); }, this);
    PlanBox1 = MakeNamed<QGroupBox>(column->parentWidget(), "PlanBox1");
    auto* grid = new QGridLayout(PlanBox1);
    grid->setVerticalSpacing(3);
    using Kind = DesignStep::Kind;
    // Each row names its widgets from the given name: X gives PlanXLabel, PlanXEdit and PlanXUnit.
    // ApplyPlanLanguage finds PlanOpacityUnit by this name.
    const auto addRow = [&](const char* name, std::string PlanPanelTexts::*caption, std::string PlanPanelTexts::*unit,
                            PlanField field) {
        const int row = grid->rowCount();
        const std::string base = std::string("Plan") + name;
        auto* label = MakeNamed<QLabel>(PlanBox1, (base + "Label").c_str());
        field.Field = MakeNamed<QLineEdit>(PlanBox1, (base + "Edit").c_str());
        auto* unitLabel = MakeNamed<QLabel>(PlanBox1, (base + "Unit").c_str());
        label->setBuddy(field.Field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field.Field, row, 1);
        grid->addWidget(unitLabel, row, 2);
        // Each label is paired with the text member it shows, so ApplyPlanLanguage can reword
        // every row from the texts table.
        m_planCaptions.insert(m_planCaptions.end(), {{label, caption}, {unitLabel, unit}});
        m_planWatcher->Watch(field.Field);
        connect(field.Field, &QLineEdit::returnPressed, this, [this, edit = field.Field] { PlanFieldLeft(edit); });
        // The field is stored with the rest of its row's data; the Field member starts null and is
        // set just above.
        m_planFields.push_back(field);
    };
    using T = PlanPanelTexts;
    addRow("X", &T::X, &T::UnitM,
           {nullptr, PlanPositionRange, [](const FloorPlan& plan) { return plan.X; },
            [](FloorPlan& plan, double value) { plan.X = value; }, Kind::PlaceFloorPlan, PlanPositionDecimals});
    addRow("Y", &T::Y, &T::UnitM,
           {nullptr, PlanPositionRange, [](const FloorPlan& plan) { return plan.Y; },
            [](FloorPlan& plan, double value) { plan.Y = value; }, Kind::PlaceFloorPlan, PlanPositionDecimals});
    addRow("Rotation", &T::Rotation, &T::UnitDegrees,
           {nullptr, PlanRotationRange, [](const FloorPlan& plan) { return plan.RotationDegrees; },
            [](FloorPlan& plan, double value) { plan.RotationDegrees = value; }, Kind::PlaceFloorPlan,
            PlanRotationDecimals});
    // Opacity is held as a fraction and shown as a percent: a model value of 0.35 shows 35, and
    // typing 40 stores 0.4.
    addRow("Opacity", &T::Opacity, &T::UnitPercent,
           {nullptr, PlanOpacityRange, [](const FloorPlan& plan) { return plan.Opacity * 100.0; },
            [](FloorPlan& plan, double value) { plan.Opacity = value / 100.0; }, Kind::FloorPlanOpacity,
            PlanOpacityDecimals});
    auto* buttons = new QHBoxLayout;
    CalibratePlan1 = MakeNamed<QPushButton>(PlanBox1, "CalibratePlan1");
    RemovePlan1 = MakeNamed<QPushButton>(PlanBox1, "RemovePlan1");
    buttons->addWidget(CalibratePlan1);
    buttons->addWidget(RemovePlan1);
    grid->addLayout(buttons, grid->rowCount(), 0, 1, 3);
    connect(CalibratePlan1, &QPushButton::clicked, this, &FieldMapWindow::CalibratePlan1Click);
    // Removing sets the plan back to a default FloorPlan, as one undoable design step.
    connect(RemovePlan1, &QPushButton::clicked, this,
            [this] { EditPlan([](FloorPlan& plan) { plan = FloorPlan(); }, DesignStep::Kind::RemoveFloorPlan); });
    // The panel is hidden until ShowPlan finds a shown plan.
    PlanBox1->hide();
    column->addWidget(PlanBox1);
}

void FieldMapWindow::ApplyPlanLanguage()
{
    const PlanPanelTexts& texts = m_texts.PlanPanel;
    FloorPlan1->setText(FromUtf8(texts.MenuEntry));
    PlanBox1->setTitle(FromUtf8(texts.Heading));
    // Every caption and unit is set from the table first; the opacity unit is then overwritten
    // below with its formatted pattern.
    for (const auto& [label, caption] : m_planCaptions) label->setText(FromUtf8(texts.*caption));
    // The percent unit is a pattern formatted with no arguments, and it runs as a command so that
    // a formatting failure is reported.
    RunCommand([&] {
        PlanBox1->findChild<QLabel*>(QStringLiteral("PlanOpacityUnit"))
            ->setText(FromUtf8(FormatPattern(texts.UnitPercent, std::span<const FormatArg>(), CurrentNumberLocale())));
    });
    CalibratePlan1->setText(FromUtf8(texts.Calibrate));
    RemovePlan1->setText(FromUtf8(texts.Remove));
    PlacePlanPoint1->setText(FromUtf8(texts.PlacePoint));
    AreaToLoops1->setText(FromUtf8(m_texts.MapEdit.AreaToLoops));
    AreaToPlan1->setText(FromUtf8(m_texts.MapEdit.AreaToPlan));
}

// The panel and the picture follow the model.
void FieldMapWindow::ShowPlan()
{
    // The picture is loaded before anything asks for it, so the visibility and enable checks below
    // see the model's current plan.
    LoadModelsPlan();
    const FloorPlan& plan = m_settings.Plan;
    // A pick in progress ends when the plan is hidden or is now a different file from the one it
    // started on.
    if (!plan.IsShown() || plan.Path != m_calibrating.Path) StopCalibration();
    PlanBox1->setVisible(plan.IsShown());
    EnablePlanActions();
    if (!plan.IsShown()) return;
    for (const PlanField& field : m_planFields) {
        // Rounded for the eye; an untouched field keeps the model's exact value.
        const double shown = ShownInField(field.Shown(plan), field.Decimals);
        field.Field->setText(FromUtf8(FloatToText(shown, CurrentNumberLocale())));
        // The text written is recorded, so leaving the field unchanged is later known and the
        // model's exact value stays.
        m_planGivenTexts.insert(field.Field, field.Field->text());
        m_planWatcher->Remember(field.Field);
    }
}

void FieldMapWindow::LoadModelsPlan()
{
    // An empty path means no plan, so nothing is read.
    const QString path = FromUtf8(m_settings.Plan.Path);
    // One picture is kept: a removed plan that comes back by undo is not
    // read again.
    if (path.isEmpty() || (path == m_planPath && (m_planPicture || m_planRefused))) return;
    // A new path drops the old picture and refusal before reading.
    m_planPath = path;
    m_planPicture.reset();
    m_planRefused = false;
    FloorPlanLoad load = LoadFloorPlanPicture(path);
    if (auto* picture = std::get_if<std::shared_ptr<const FloorPlanPicture>>(&load)) {
        m_planPicture = std::move(*picture);
        return;
    }
    const auto& problem = std::get<FloorPlanProblem>(load);
    // A missing file was reported when the design was opened; it is looked
    // for again each time, so that putting it back shows the plan.
    if (problem.Type == FloorPlanProblem::Kind::Missing) return;
    // A refused picture is marked so the same path is not read and reported again on every
    // ShowModel.
    m_planRefused = true;
    RunCommand([&] { m_messages.ShowError(this, m_applicationTitle, PlanProblemText(problem, path)); });
}

void FieldMapWindow::EnablePlanActions()
{
    // Plan actions need a loaded picture for the model's own plan; the loops action needs loops to
    // fit the area around.
    const bool picture = ShownPlanPicture() != nullptr;
    CalibratePlan1->setEnabled(picture);
    PlacePlanPoint1->setEnabled(picture);
    AreaToPlan1->setEnabled(picture);
    AreaToLoops1->setEnabled(AreaAroundLoops(m_settings).has_value());
}

std::shared_ptr<const FloorPlanPicture> FieldMapWindow::ShownPlanPicture() const
{
    // A model whose plan path differs from the one loaded gets no picture, so an old picture is
    // never drawn for another plan.
    if (!m_settings.Plan.IsShown() || FromUtf8(m_settings.Plan.Path) != m_planPath) return nullptr;
    return m_planPicture;
}

void FieldMapWindow::FloorPlan1Click()
{
    RunCommand([this] {
        const std::optional<QString> chosen = m_dialogs.FloorPlanFileName(this,
                                                                          FromUtf8(m_texts.PlanPanel.PictureType));
        if (!chosen) return;
        // The absolute path is what the model stores and what later loads compare against.
        const QString path = QFileInfo(*chosen).absoluteFilePath();
        FloorPlanLoad load = LoadFloorPlanPicture(path);
        // The file is read before any edit, so a picture that cannot be used changes nothing in
        // the design.
        if (const auto* problem = std::get_if<FloorPlanProblem>(&load)) {
            m_messages.ShowError(this, m_applicationTitle, PlanProblemText(*problem, path));
            return;
        }
        const auto picture = std::get<std::shared_ptr<const FloorPlanPicture>>(std::move(load));
        FloorPlan placed = FirstPlacement(ToUtf8(path), picture->Size(), m_settings);
        // Another picture for a plan in place takes its place: the same
        // corner, turn, opacity and width in metres.
        if (const auto previous = ShownPlanPicture(); previous && previous->Size().width() > 0.0)
            placed = ReplacedPlacement(m_settings.Plan, previous->Size(), ToUtf8(path), picture->Size());
        // The new picture is held before the edit, so that when the model comes back with this
        // path LoadModelsPlan finds it held and does not read it again.
        const QString previousPath = std::exchange(m_planPath, path);
        const auto previousPicture = std::exchange(m_planPicture, picture);
        const bool previousRefused = std::exchange(m_planRefused, false);
        EditPlan([&placed](FloorPlan& plan) { plan = placed; }, DesignStep::Kind::LoadFloorPlan);
        // A refused edit leaves the model's plan: its picture stays the one kept.
        if (FromUtf8(m_settings.Plan.Path) != path) {
            // The previous picture, path and refusal come back, so what is held still matches the
            // model's plan.
            m_planPath = previousPath;
            m_planPicture = previousPicture;
            m_planRefused = previousRefused;
        }
        // The same file again changes no model: it is shown as read now.
        UpdateScene();
    });
}

bool FieldMapWindow::TakeTypedText()
{
    // Each field left was taken then: only the one typed in has text of its own.
    return std::all_of(m_planFields.begin(), m_planFields.end(),
                       [this](const PlanField& field) { return PlanFieldLeft(field.Field); });
}

bool FieldMapWindow::PlanFieldLeft(QLineEdit* field)
{
    // A field the user did not change keeps the model's exact value.
    if (field->text() == m_planGivenTexts.value(field)) return true;
    const auto input = std::find_if(m_planFields.begin(), m_planFields.end(), [field](const PlanField& candidate) {
        return candidate.Field == field;
    });
    // A field not in this panel, or a panel with no shown plan, has nothing to apply and counts as
    // taken.
    if (input == m_planFields.end() || !m_settings.Plan.IsShown()) return true;
    // A text that cannot be read as a decimal is rejected and focus goes back to the field.
    if (!NormaliseDecimalField(field)) {
        RejectFieldText(field, *m_planWatcher, {m_messages, this, m_applicationTitle, m_texts});
        return false;
    }
    const double value = TextToFloat(ToUtf8(field->text()), CurrentNumberLocale());
    // A number outside the row's range is refused with its limits, and the last valid text comes
    // back.
    if (!input->Range.Holds(value)) {
        RejectPlanValue(field, input->Range);
        return false;
    }
    // The text is marked valid and recorded before the edit, so a second leave of the same text
    // does not apply it again.
    m_planWatcher->Remember(field);
    m_planGivenTexts.insert(field, field->text());
    const auto store = input->Store;
    // Refused (or no change), the panel shows the model again. A refusal
    // there comes from the main window's fields, which an export takes
    // (and stops at) after this panel's.
    if (!EditPlan([store, value](FloorPlan& plan) { store(plan, value); }, input->Step)) ShowPlan();
    return true;
}

void FieldMapWindow::RejectPlanValue(QLineEdit* field, ValueRange range)
{
    // The message shows the range's minimum and maximum.
    const std::array<FormatArg, 2> limits{range.Minimum, range.Maximum};
    RunCommand([&] {
        m_messages.Inform(this, m_applicationTitle,
                          FromUtf8(FormatPattern(m_texts.PlanPanel.OutOfRange, limits, CurrentNumberLocale())));
    });
    // The field gets back its last valid text and the focus, so the user corrects it where it was
    // typed.
    field->setText(m_planWatcher->LastValidText(field));
    field->setFocus(Qt::OtherFocusReason);
}

void FieldMapWindow::CalibratePlan1Click()
{
    // Nothing starts without a shown picture or while points are already being picked.
    if (!ShownPlanPicture() || MapCanvas1->IsPicking()) return;
    m_placing = false;
    // The plan is kept as it is now, so the picked points are turned into picture units against
    // this placement even if the model changes meanwhile.
    m_calibrating = m_settings.Plan;
    MapCanvas1->PickPoints(2, [this](const std::vector<WorldPoint>& points) { CalibrateBetween(points); });
    PlanPointPicked(0);
}

// The plan picked on went (removed, undone, another design, the window
// closed): its calibration ends unasked.
void FieldMapWindow::StopCalibration()
{
    // Only a running pick is cancelled, and its prompt is cleared with it.
    if (!MapCanvas1->IsPicking()) return;
    MapCanvas1->CancelPicking();
    PickPrompt1->clear();
}

void FieldMapWindow::hideEvent(QHideEvent* event)
{
    // A hidden window cannot be picked on, so any pick ends with it.
    StopCalibration();
    QMainWindow::hideEvent(event);
}

void FieldMapWindow::PlanPointPicked(int picked)
{
    const PlanPanelTexts& texts = m_texts.PlanPanel;
    // While placing, one prompt is shown; otherwise the prompt says whether the first or the
    // second point comes next.
    if (m_placing) PickPrompt1->setText(FromUtf8(texts.PickPlace));
    else PickPrompt1->setText(FromUtf8(picked == 0 ? texts.PickFirst : texts.PickSecond));
}

void FieldMapWindow::CalibrateBetween(const std::vector<WorldPoint>& points)
{
    PickPrompt1->clear();
    // Escape, or a plan that went meanwhile (undo), ends the calibration.
    if (points.size() < 2 || !m_settings.Plan.IsShown()) return;
    const FloorPlan plan = m_calibrating; // as it was when the points were picked
    const PlanPoint a = WorldToPlan(plan, {points[0].X, points[0].Y});
    const PlanPoint b = WorldToPlan(plan, {points[1].X, points[1].Y});
    const auto refuse = [this] {
        m_messages.Inform(this, m_applicationTitle, FromUtf8(m_texts.PlanPanel.CalibrationRefused));
    };
    if (a == b) return refuse(); // no distance to ask for
    const PlanPanelTexts& texts = m_texts.PlanPanel;
    const std::optional<double> metres = m_dialogs.AskDistance(
        this, {FromUtf8(texts.DistanceTitle), FromUtf8(texts.DistancePrompt), FromUtf8(texts.DistanceInvalid),
               FromUtf8(m_texts.DialogTexts[dialog::OkButton]), FromUtf8(m_texts.CloseQuestion.Cancel),
               PickedDistanceText(std::hypot(b.X - a.X, b.Y - a.Y))});
    if (!metres) return;
    const std::optional<FloorPlan> calibrated = Calibrated(plan, a, b, *metres);
    // A distance the plan cannot be scaled to is refused with a message and the model is left
    // unchanged.
    if (!calibrated) return refuse();
    // The calibrated plan replaces the model's plan as one design step.
    EditPlan([&calibrated](FloorPlan& model) { model = *calibrated; }, DesignStep::Kind::CalibrateFloorPlan);
}

// The distance picked, in the picture's own units, so that the user sees
// what the metres typed are set against; a pattern that does not fit says
// why instead.
QString FieldMapWindow::PickedDistanceText(double units) const
{
    const FormatArg values[] = {units};
    try {
        return FromUtf8(FormatPattern(m_texts.PlanPanel.DistancePicked, values, CurrentNumberLocale()));
    } catch (const std::exception& error) {
        return FromUtf8(FailureMessage(error, m_texts, CurrentNumberLocale()));
    }
}

void FieldMapWindow::PlacePlanPoint1Click()
{
    // Placing needs a shown picture and no pick already running, like calibrating.
    if (!ShownPlanPicture() || MapCanvas1->IsPicking()) return;
    m_placing = true;
    m_calibrating = m_settings.Plan;
    // One point is picked; m_placing makes the prompt ask for the place.
    MapCanvas1->PickPoints(1, [this](const std::vector<WorldPoint>& points) { PlacePickedPoint(points); });
    PlanPointPicked(0);
}

void FieldMapWindow::PlacePickedPoint(const std::vector<WorldPoint>& points)
{
    PickPrompt1->clear();
    // m_placing is reset before any return, so a later calibration prompts for its points.
    m_placing = false;
    // Escape, or a plan that went meanwhile (undo), ends the placing.
    if (points.empty() || !m_settings.Plan.IsShown()) return;
    const FloorPlan plan = m_calibrating; // as it was when the point was picked
    // The picked point is turned into picture units against the plan kept at the start.
    const PlanPoint unit = WorldToPlan(plan, {points[0].X, points[0].Y});
    const PlanPanelTexts& texts = m_texts.PlanPanel;
    const std::optional<QPointF> target = m_dialogs.AskPoint(
        this, {FromUtf8(texts.PlaceTitle), FromUtf8(texts.PlacePrompt), FromUtf8(texts.X), FromUtf8(texts.Y),
               FromUtf8(texts.UnitM), FromUtf8(m_texts.DialogTexts[dialog::OkButton]),
               FromUtf8(m_texts.CloseQuestion.Cancel)});
    if (!target) return;
    // PlacedAt gives no plan when the result would fall outside the position range; the message
    // then shows that range's limits.
    const std::optional<FloorPlan> placed = PlacedAt(plan, unit, {target->x(), target->y()});
    if (!placed) {
        const std::array<FormatArg, 2> limits{PlanPositionRange.Minimum, PlanPositionRange.Maximum};
        RunCommand([&] {
            m_messages.Inform(this, m_applicationTitle,
                              FromUtf8(FormatPattern(texts.PlaceRefused, limits, CurrentNumberLocale())));
        });
        return;
    }
    // The placed plan replaces the model's plan as one design step.
    EditPlan([&placed](FloorPlan& model) { model = *placed; }, DesignStep::Kind::PlaceFloorPlan);
}

// The listening area set to what the design holds, as one step; the main
// window's fields follow the model it hands back.
void FieldMapWindow::SetAreaTo(const std::optional<AreaCorners>& area, DesignStep::Kind step)
{
    // No area to fit, or no editing callback, leaves the design untouched.
    if (!area || !m_editDesign) return;
    RunCommand([&] { m_editDesign([&area](CalcSettings& model) { SetArea(model, *area); }, {step}); });
}

bool FieldMapWindow::EditPlan(const std::function<void(FloorPlan&)>& change, DesignStep::Kind step)
{
    // Without an editing callback no edit is made and false is returned.
    if (!m_editDesign) return false;
    bool changed = false;
    // The result is false when the command fails or the design does not change, so callers can
    // show the model's plan again.
    RunCommand([&] { changed = m_editDesign([&change](CalcSettings& model) { change(model.Plan); }, {step}); });
    return changed;
}

QString FieldMapWindow::PlanProblemText(const FloorPlanProblem& problem, const QString& path) const
{
    // The message is worded from the floor plan texts, naming the path.
    return FromUtf8(FloorPlanProblemMessage(problem, path, m_texts.FloorPlan, CurrentNumberLocale()));
}

// ---- Editing on the map ------------------------------------------------------

void FieldMapWindow::CreateSnapMenu()
{
    // Each step gets a named checkable action in one exclusive group; the one equal to the saved
    // step starts checked, and none is checked if no step equals it exactly.
    SnapMenu1 = MakeNamed<QMenu>(View1, "SnapMenu1");
    SnapMenu1->setFont(InterfaceFont());
    SnapSteps1 = new QActionGroup(this);
    SnapSteps1->setExclusive(true);
    const double chosen = m_userSettings.MapSnapStep();
    const char* const names[] = {"SnapStep1", "SnapStep2", "SnapStep3", "SnapStep4"};
    // The names and the step table must match in number, which is checked when compiling.
    static_assert(std::size(names) == std::size(SnapSteps));
    for (std::size_t index = 0; index < std::size(SnapSteps); ++index) {
        const double step = SnapSteps[index];
        QAction* action = MakeNamedAction(this, names[index], {});
        action->setCheckable(true);
        action->setChecked(step == chosen);
        // The step is kept in the action so ApplySnapTexts can word it again in another language.
        action->setData(step);
        SnapSteps1->addAction(action);
        SnapMenu1->addAction(action);
        // Choosing a step saves it and hands it to the canvas at once.
        connect(action, &QAction::triggered, this, [this, step] {
            m_userSettings.WriteMapSnapStep(step);
            MapCanvas1->SetSnapStep(step);
        });
    }
    View1->addMenu(SnapMenu1);
}

void FieldMapWindow::ApplySnapTexts()
{
    SnapMenu1->setTitle(FromUtf8(m_texts.MapEdit.SnapMenu));
    for (QAction* action : SnapSteps1->actions()) {
        const FormatArg values[] = {action->data().toDouble()};
        try {
            // A snap entry whose pattern fails shows the failure text in place of its label.
            action->setText(FromUtf8(FormatPattern(m_texts.MapEdit.SnapStep, values, CurrentNumberLocale())));
        } catch (const std::exception& error) {
            action->setText(FromUtf8(FailureMessage(error, m_texts, CurrentNumberLocale())));
        }
    }
}

bool FieldMapWindow::CommitEdit(const LoopEdit& edit)
{
    // Without a callback the edit is refused. The step kind is worked out from the settings as
    // they are before the edit.
    return m_editDesign && m_editDesign([&edit](CalcSettings& model) { Apply(model, edit); }, StepOf(m_settings, edit));
}

void FieldMapWindow::ShowDrag(const MapTarget& dragged, WorldPoint at)
{
    try {
        // The status describes the dragged target at the point given, or shows why its pattern
        // failed.
        Status1->setText(FromUtf8(DragStatus(m_settings, dragged, at, m_texts.MapEdit, CurrentNumberLocale())));
    } catch (const std::exception& error) {
        Status1->setText(FromUtf8(FailureMessage(error, m_texts, CurrentNumberLocale())));
    }
}

void FieldMapWindow::ShowHandle(const MapTarget& handle)
{
    // A handle with no position in the current settings leaves the status as it was.
    if (const std::optional<WorldPoint> at = HandlePosition(m_settings, handle)) ShowDrag(handle, *at);
}

void FieldMapWindow::PreferLoop(int loop)
{
    // The choice of loop is passed straight to the canvas.
    MapCanvas1->PreferLoop(loop);
}

void FieldMapWindow::ShowRefusal(EditRefusal why)
{
    try {
        // The reason the canvas refused an edit is worded in the status bar, or the pattern
        // failure is shown in its place.
        Status1->setText(FromUtf8(RefusalText(why, m_texts.MapEdit, CurrentNumberLocale())));
    } catch (const std::exception& error) {
        Status1->setText(FromUtf8(FailureMessage(error, m_texts, CurrentNumberLocale())));
    }
}

} // namespace ferrano
