#include "ui/MainWindow.h"

#include "core/FieldChecks.h"
#include "core/FloatError.h"
#include "core/ProductInfo.h"
#include "design/RecentDesigns.h"
#include "lang/LanguageScan.h"
#include "lang/Pattern.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"
#include "lang/Utf8.h"
#include "map/InterfaceFont.h"
#include "report/FieldReport.h"
#include "ui/ButtonKeys.h"
#include "ui/CommandRunner.h"
#include "ui/CommonDialogs.h"
#include "ui/CoordinatesDialog.h"
#include "ui/DecimalField.h"
#include "ui/ElectricsWindow.h"
#include "ui/FieldMapWindow.h"
#include "ui/FocusWatcher.h"
#include "ui/InfoDialog.h"
#include "ui/KeyFilter.h"
#include "ui/Messages.h"
#include "ui/NamedWidgets.h"
#include "ui/ReportWindow.h"
#include "ui/TabControl.h"
#include "ui/Tooltips.h"
#include "ui/UndoHistory.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>

namespace ferrano {

namespace {

QString VersionSuffix()
{
    return QStringLiteral(" v") + FromUtf8(std::string(ProgramVersion));
}

QString CompanyName()
{
    return FromUtf8(std::string(MakerName));
}

// Client area of the window at 96 dpi; Qt scales it on other screens.
constexpr int ClientWidth = 623;
constexpr int ClientHeight = 343;
constexpr int FieldHeight = 21;

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text, bool rightAligned)
{
    auto* label = MakePlaced<QLabel>(parent, name, geometry, text);
    label->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return label;
}

QLineEdit* MakeField(QWidget* parent, const char* name, int left, int top, int width)
{
    return MakePlaced<QLineEdit>(parent, name, QRect(left, top, width, FieldHeight));
}

// Labels size themselves to their text; a right-aligned one keeps its
// right edge, so a longer translation grows away from its field.
void SetLabelText(QLabel* label, const QString& text)
{
    const QRect before = label->geometry();
    label->setText(text);
    const int width = label->sizeHint().width();
    if (label->alignment() & Qt::AlignRight)
        label->setGeometry(before.right() + 1 - width, before.top(), width, before.height());
    else label->setGeometry(before.left(), before.top(), width, before.height());
}

// Sets the caption of any kind of captioned control.
void SetCaption(QObject* control, const QString& caption)
{
    if (auto* label = qobject_cast<QLabel*>(control)) SetLabelText(label, caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(control)) group->setTitle(caption);
    else if (auto* menu = qobject_cast<QMenu*>(control)) menu->setTitle(caption);
    else if (auto* action = qobject_cast<QAction*>(control)) action->setText(caption);
}

// Captions from language files and menus read '&' as a mnemonic; language
// names are shown as written.
QString Literal(const QString& text)
{
    QString escaped = text;
    return escaped.replace(u'&', QStringLiteral("&&"));
}

} // namespace

MainWindow::MainWindow(MainFormEnvironment environment, QWidget* parent)
    : QMainWindow(parent), m_environment(std::move(environment)),
      m_document(m_texts, m_environment.Settings, *this, *this)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(FromUtf8(std::string(ProgramName)) + VersionSuffix());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(InterfaceFont());
    m_history = new UndoHistory(m_document, m_texts, this);
    m_document.SetHistory(m_history);
    CreateControls();
    CreateMenu();
    SetFocusOrder();
    ConnectFields();
    ConnectDesignChanges();
    FormCreate();
    m_coordinatesDialog = new CoordinatesDialog(*m_environment.Messages, this);
    m_coordinatesDialog->ApplyLanguage(m_texts);
    m_infoDialog = new InfoDialog(Image1->pixmap(), Image2->pixmap(), m_environment.OpenUrl, this);
    m_infoDialog->ApplyLanguage(m_texts);
    LetEnterPressButtons(this);
}

MainWindow::~MainWindow()
{
    // The fields lose the focus while the window goes: nothing is taken then.
    for (QLineEdit* field : {Edit5, Edit6}) field->disconnect(this);
    m_document.SetHistory(nullptr);
    // The history words its actions from the window's texts: it goes while
    // they are still there, not with the window's children after them.
    delete m_history;
    m_history = nullptr;
}

QString MainWindow::ApplicationTitle() const
{
    return FromUtf8(m_texts.ApplicationTitle);
}

// ---- Building the window -----------------------------------------------

void MainWindow::CreateControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);

    Label10 = MakeLabel(client, "Label10", {78, 11, 27, 13}, QStringLiteral("Date:"), true);
    Edit5 = MakeField(client, "Edit5", 112, 8, 113);
    Label11 = MakeLabel(client, "Label11", {38, 35, 67, 13}, QStringLiteral("Reserved for:"), true);
    Edit6 = MakeField(client, "Edit6", 112, 32, 201);
    CheckBox1 = MakePlaced<QCheckBox>(client, "CheckBox1", {16, 64, 289, 17}, QStringLiteral("Two current loops"));
    CheckBox2 = MakePlaced<QCheckBox>(client, "CheckBox2", {16, 88, 289, 17}, QStringLiteral("Quadrature "));
    CheckBox2->setEnabled(false);
    CheckBox3 = MakePlaced<QCheckBox>(client, "CheckBox3", {16, 112, 289, 17},
                                      QStringLiteral("Field intensity in mA/m"));
    CheckBox3->setChecked(true);
    CheckBox4 = MakePlaced<QCheckBox>(client, "CheckBox4", {16, 136, 289, 17}, QStringLiteral("Show negative values"));
    CreateGridGroup();
    CreateLoopTabs();
    CreatePointGroup();
    CreateFooter();
}

void MainWindow::CreateGridGroup()
{
    GroupBox1 = MakePlaced<QGroupBox>(centralWidget(), "GroupBox1", {8, 160, 305, 137},
                                      QStringLiteral("Measure points in meters"));
    Label12 = MakeLabel(GroupBox1, "Label12", {56, 27, 70, 13}, QStringLiteral("Start point   X:"), true);
    Edit7 = MakeField(GroupBox1, "Edit7", 128, 24, 73);
    Label13 = MakeLabel(GroupBox1, "Label13", {208, 27, 10, 13}, QStringLiteral("Y:"), true);
    Edit8 = MakeField(GroupBox1, "Edit8", 224, 24, 73);
    Label14 = MakeLabel(GroupBox1, "Label14", {57, 51, 68, 13}, QStringLiteral("Final point   X:"), true);
    Edit9 = MakeField(GroupBox1, "Edit9", 128, 48, 73);
    Label15 = MakeLabel(GroupBox1, "Label15", {208, 51, 10, 13}, QStringLiteral("Y:"), true);
    Edit10 = MakeField(GroupBox1, "Edit10", 224, 48, 73);
    Label16 = MakeLabel(GroupBox1, "Label16", {21, 75, 104, 13}, QStringLiteral("Number of results   X:"), true);
    Edit11 = MakeField(GroupBox1, "Edit11", 128, 72, 73);
    Label17 = MakeLabel(GroupBox1, "Label17", {208, 75, 10, 13}, QStringLiteral("Y:"), false);
    Edit12 = MakeField(GroupBox1, "Edit12", 224, 72, 73);
    Button5 = MakePlaced<QPushButton>(GroupBox1, "Button5", {104, 104, 105, 25}, QStringLiteral("Calculate field"));
    // The design's labels are a few pixels narrower than this font's text.
    for (QLabel* label : {Label12, Label13, Label14, Label15, Label16, Label17}) SetLabelText(label, label->text());
}

void MainWindow::CreateLoopTabs()
{
    TabControl1 = MakePlaced<TabControl>(centralWidget(), "TabControl1", {320, 8, 297, 185});
    // Clicking a tab takes the focus, as a tab control does: the field being
    // left is checked before the change is asked for.
    TabControl1->Bar()->setFocusPolicy(Qt::StrongFocus);
    TabControl1->AddTab(QStringLiteral("Loop 1"));
    Label2 = MakeLabel(TabControl1, "Label2", {99, 43, 41, 13}, QStringLiteral("Current:"), true);
    Edit1 = MakeField(TabControl1, "Edit1", 144, 40, 81);
    Label5 = MakeLabel(TabControl1, "Label5", {232, 43, 42, 13}, QStringLiteral("Amperes"), false);
    Label3 = MakeLabel(TabControl1, "Label3", {62, 67, 78, 13}, QStringLiteral("Measure height:"), true);
    Edit2 = MakeField(TabControl1, "Edit2", 144, 64, 81);
    Label6 = MakeLabel(TabControl1, "Label6", {232, 67, 28, 13}, QStringLiteral("meter"), false);
    Label4 = MakeLabel(TabControl1, "Label4", {42, 91, 98, 13}, QStringLiteral("Number of windings:"), true);
    Edit3 = MakeField(TabControl1, "Edit3", 144, 88, 81);
    Label7 = MakeLabel(TabControl1, "Label7", {232, 91, 49, 13}, QStringLiteral("winding(s)"), false);
    Label8 = MakeLabel(TabControl1, "Label8", {16, 115, 125, 13}, QStringLiteral("Number of angular points:"), true);
    Edit4 = MakeField(TabControl1, "Edit4", 144, 112, 81);
    Label9 = MakeLabel(TabControl1, "Label9", {232, 115, 29, 13}, QStringLiteral("points"), false);
    Button4 = MakePlaced<QPushButton>(TabControl1, "Button4", {144, 144, 105, 25}, QStringLiteral("Co-ordinates"));
    Button6 = MakePlaced<QPushButton>(TabControl1, "Button6", {40, 144, 91, 25}, QStringLiteral("Copy loop 1"));
    Button6->setVisible(false);
    for (QLabel* label : {Label2, Label5, Label3, Label6, Label4, Label7, Label8, Label9})
        SetLabelText(label, label->text());
}

void MainWindow::CreatePointGroup()
{
    GroupBox2 = MakePlaced<QGroupBox>(centralWidget(), "GroupBox2", {320, 208, 297, 89},
                                      QStringLiteral("Calculate field intensity at one point"));
    Label1 = MakeLabel(GroupBox2, "Label1", {18, 27, 84, 13}, QStringLiteral("Measure point  X:"), true);
    Edit13 = MakeField(GroupBox2, "Edit13", 104, 24, 81);
    Label18 = MakeLabel(GroupBox2, "Label18", {192, 27, 10, 13}, QStringLiteral("Y:"), true);
    Edit14 = MakeField(GroupBox2, "Edit14", 208, 24, 81);
    Button1 = MakePlaced<QPushButton>(GroupBox2, "Button1", {96, 56, 105, 25}, QStringLiteral("Calculate point"));
    for (QLabel* label : {Label1, Label18}) SetLabelText(label, label->text());
}

void MainWindow::CreateFooter()
{
    Image1 = MakePlaced<QLabel>(centralWidget(), "Image1", {0, 303, ClientWidth, 40});
    Image1->setPixmap(QPixmap(QStringLiteral(":/images/banner.png")));
    Image1->setScaledContents(true);
    Label20 = MakeLabel(centralWidget(), "Label20", {8, 307, 113, 13}, CompanyName(), false);
    Label20->setAttribute(Qt::WA_TranslucentBackground);
    SetLabelText(Label20, CompanyName());
    Image2 = MakePlaced<QLabel>(centralWidget(), "Image2", {460, 306, 150, 34});
    Image2->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
}

void MainWindow::CreateMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    Bestand1 = menuBar()->addMenu(QStringLiteral("&File"));
    Bestand1->setObjectName(QStringLiteral("Bestand1"));
    Nieuw1 = Bestand1->addAction(QStringLiteral("&New"), this, &MainWindow::Nieuw1Click);
    Nieuw1->setObjectName(QStringLiteral("Nieuw1"));
    CreateDesignMenu();
    Lijn = Bestand1->addSeparator();
    Lijn->setObjectName(QStringLiteral("Lijn"));
    Afsluiten1 = Bestand1->addAction(QStringLiteral("&Close"), this, &MainWindow::Afsluiten1Click);
    Afsluiten1->setObjectName(QStringLiteral("Afsluiten1"));
    UpdateRecentMenu();

    CreateEditMenu();
    CreateViewMenu();
    Language1 = menuBar()->addMenu(QStringLiteral("Language"));
    Language1->setObjectName(QStringLiteral("Language1"));
    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setExclusive(true);

    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Help2 = Help1->addAction(QStringLiteral("&Help..."), this, &MainWindow::Help2Click);
    Help2->setObjectName(QStringLiteral("Help2"));
    Info1 = Help1->addAction(QStringLiteral("&Info..."), this, &MainWindow::Info1Click);
    Info1->setObjectName(QStringLiteral("Info1"));
}

void MainWindow::SetFocusOrder()
{
    const QList<QWidget*> order = {
        TabControl1->Bar(),
        Button4,
        Edit1,
        Edit2,
        Edit3,
        Edit4,
        Button6,
        CheckBox1,
        CheckBox2,
        Edit5,
        Edit6,
        Edit7,
        Edit8,
        Edit9,
        Edit10,
        Edit11,
        Edit12,
        Button5,
        CheckBox3,
        CheckBox4,
        Edit13,
        Edit14,
        Button1};
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void MainWindow::ConnectFields()
{
    auto* decimalKeys = new KeyFilter(KeySet::Decimal, this);
    auto* integerKeys = new KeyFilter(KeySet::Integer, this);
    auto* focus = new FocusWatcher([this](QLineEdit* field) { EditEnter(field); },
                                   [this](QLineEdit* field) { EditLeft(field); }, this);
    m_fieldWatcher = focus;
    for (QLineEdit* field : {Edit1, Edit2, Edit7, Edit8, Edit9, Edit10, Edit13, Edit14}) {
        field->installEventFilter(decimalKeys);
        focus->Watch(field);
    }
    for (QLineEdit* field : {Edit3, Edit4, Edit11, Edit12}) {
        field->installEventFilter(integerKeys);
        focus->Watch(field);
    }
    // The map follows each keystroke that forms a valid value.
    for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14})
        connect(field, &QLineEdit::textEdited, this, &MainWindow::ModelChanged);
    connect(CheckBox1, &QCheckBox::toggled, this, &MainWindow::UpdateOptions);
    connect(CheckBox3, &QCheckBox::toggled, this, &MainWindow::UpdateOptions);
    for (QCheckBox* option : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        connect(option, &QCheckBox::toggled, this, [this, option] { OptionBoxChanged(option); });
    // Date and Reserved for are free text: taken when left, without a check.
    for (QLineEdit* field : {Edit5, Edit6})
        connect(field, &QLineEdit::editingFinished, this, &MainWindow::TakeLeftField);
    TabControl1->SetChangingHandler([this] { return TabControl1Changing(); });
    connect(TabControl1, &TabControl::Changed, this, &MainWindow::TabControl1Change);
    connect(Button1, &QPushButton::clicked, this, &MainWindow::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &MainWindow::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &MainWindow::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &MainWindow::Button6Click);
}

// ---- Start-up ------------------------------------------------------------

void MainWindow::FormCreate()
{
    ApplyLanguageFile(ScanLanguages());
    SetDefaults(m_document.Model(), TodayText());
    WriteSettings();
    adjustSize();
    setFixedSize(size());
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

IniFile MainWindow::ScanLanguages()
{
    const std::string storedName = m_environment.Settings.Language();
    ScannedLanguages scan = ScanLanguageFiles(m_environment.LanguageDirectory, storedName);
    m_languages = std::move(scan.List);
    for (int i = 0; i < static_cast<int>(m_languages.Languages.size()); ++i) {
        QAction* item =
            Language1->addAction(Literal(FromUtf8(m_languages.Languages[static_cast<std::size_t>(i)].LanguageName)));
        item->setCheckable(true);
        item->setData(i);
        m_languageGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { LanguageClick(i); });
    }
    if (m_languages.LanguageIndex < 0) {
        m_startupFailed = true;
        m_environment.Messages->ShowError(this, QStringLiteral("Error"), QStringLiteral("No language files found."));
        return {};
    }
    m_languageGroup->actions().at(m_languages.LanguageIndex)->setChecked(true);
    return std::move(scan.ChosenFile);
}

// ---- Applying a language ------------------------------------------------

void MainWindow::ApplyChosenLanguage()
{
    // Read afresh: the file may have been edited since the scan.
    if (const TLangInfo* language = m_languages.Current())
        ApplyLanguageFile(IniFile::Load(PathFromUtf8(language->FileName)));
}

void MainWindow::ApplyLanguageFile(const IniFile& file)
{
    const TLangInfo* language = m_languages.Current();
    if (!language) return;
    LanguageTexts texts = ReadLanguage(file).Texts;
    texts.FileName = language->FileName; // a message about one of its texts names it
    ApplyLanguage(texts);
    m_environment.Settings.WriteLanguage(language->LanguageName);
}

void MainWindow::ApplyLanguage(const LanguageTexts& texts)
{
    m_texts = texts;
    for (const auto& [key, control] : CaptionTargets()) {
        const auto caption = m_texts.MainFormCaptions.find(key);
        if (caption != m_texts.MainFormCaptions.end()) SetCaption(control, FromUtf8(caption->second));
    }
    // One "Y:" caption serves all four Y labels.
    for (QLabel* label : {Label15, Label17, Label18}) SetLabelText(label, Label13->text());
    ApplyTooltips(this, MainWindowTooltips(), m_texts);
    UpdateCaption();
    TabControl1->SetTabCaption(0, TabCaption(1));
    if (TabControl1->Count() == 2) TabControl1->SetTabCaption(1, TabCaption(2));
    if (m_coordinatesDialog) m_coordinatesDialog->ApplyLanguage(m_texts);
    if (m_infoDialog) m_infoDialog->ApplyLanguage(m_texts);
    if (m_fieldMapWindow) m_fieldMapWindow->ApplyLanguage(m_texts, ApplicationTitle());
    LoopElectrics1->setText(FromUtf8(m_texts.ElectricsForm.ViewEntry));
    EditMenu1->setTitle(FromUtf8(m_texts.EditTexts[edittext::Menu]));
    m_history->UpdateActions();
    if (m_electricsWindow) m_electricsWindow->ApplyLanguage(m_texts, ApplicationTitle());
}

std::vector<std::pair<std::string_view, QObject*>> MainWindow::CaptionTargets() const
{
    return {
        {"file", Bestand1},
        {"help", Help1},
        {"language", Language1},
        {"new", Nieuw1},
        {"close", Afsluiten1},
        {"date", Label10},
        {"reserved", Label11},
        {"twocurrentloops", CheckBox1},
        {"quadrature", CheckBox2},
        {"fieldintensity", CheckBox3},
        {"shownegativevalues", CheckBox4},
        {"measurepointsinmeters", GroupBox1},
        {"startpoint", Label12},
        {"y", Label13},
        {"finalpoint", Label14},
        {"numberofresults", Label16},
        {"calculatefield", Button5},
        {"current", Label2},
        {"amperes", Label5},
        {"measureheight", Label3},
        {"meter", Label6},
        {"numberofwindings", Label4},
        {"windings", Label7},
        {"numberofangularpoints", Label8},
        {"points", Label9},
        {"copyloop", Button6},
        {"coordinates", Button4},
        {"calculatefieldatonepoint", GroupBox2},
        {"measurepoint", Label1},
        {"calculatepoint", Button1},
        {"open", Open1},
        {"save", Save1},
        {"saveas", SaveAs1},
        {"view", View1},
        {"fieldmap", FieldMap1},
    };
}

std::string MainWindow::TodayText() const
{
    return ToUtf8(QLocale().toString(m_environment.Today(), QLocale::ShortFormat));
}

QString MainWindow::TabCaption(int loopNumber) const
{
    return FromUtf8(m_texts.DialogTexts[dialog::TabWord]) + u' ' + QString::number(loopNumber);
}

// ---- Model <-> window ----------------------------------------------------

LoopSettings* MainWindow::VisibleLoop()
{
    const int tab = TabControl1->CurrentIndex();
    return tab == 0 || tab == 1 ? &m_document.Model().Loops[static_cast<std::size_t>(tab)] : nullptr;
}

void MainWindow::StoreVisibleLoop()
{
    LoopSettings* loop = VisibleLoop();
    if (!loop) return;
    const NumberLocale locale = CurrentNumberLocale();
    if (UserChanged(Edit1)) loop->Current = TextToFloat(ToUtf8(Edit1->text()), locale);
    if (UserChanged(Edit2)) loop->MeasureHeight = TextToFloat(ToUtf8(Edit2->text()), locale);
    if (UserChanged(Edit3)) loop->Windings = StoredWindings(TextToInteger(ToUtf8(Edit3->text())));
    if (UserChanged(Edit4)) StoreAngularPointCount(*loop, TextToInteger(ToUtf8(Edit4->text())));
}

void MainWindow::ShowVisibleLoop()
{
    const LoopSettings* loop = VisibleLoop();
    if (!loop) return;
    const NumberLocale locale = CurrentNumberLocale();
    ShowInField(Edit1, FromUtf8(FloatToText(loop->Current, locale)));
    ShowInField(Edit2, FromUtf8(FloatToText(loop->MeasureHeight, locale)));
    ShowInField(Edit3, QString::number(loop->Windings));
    ShowInField(Edit4, QString::number(loop->AngularPointCount));
    Button6->setVisible(TabControl1->CurrentIndex() == 1);
}

void MainWindow::ShowInField(QLineEdit* field, const QString& text)
{
    field->setText(text);
    m_givenTexts.insert(field, field->text());
    m_fieldWatcher->Remember(field);
}

bool MainWindow::UserChanged(const QLineEdit* field) const
{
    // A field shows a value rounded to 15 digits, a text field perhaps cut
    // short: what the user did not change keeps the model's exact value.
    return field->text() != m_givenTexts.value(field);
}

void MainWindow::ReadSettings()
{
    // Each value is stored as soon as it converts: a field that does not
    // convert stops here with the fields before it already stored.
    CalcSettings& model = m_document.Model();
    const NumberLocale locale = CurrentNumberLocale();
    const auto decimal = [&](QLineEdit* field, double& value) {
        if (UserChanged(field)) value = TextToFloat(ToUtf8(field->text()), locale);
    };
    const auto results = [&](QLineEdit* field, std::int32_t& value) {
        if (UserChanged(field)) value = StoredResultsCount(TextToInteger(ToUtf8(field->text())));
    };
    const auto text = [&](QLineEdit* field, std::string& value) {
        if (UserChanged(field)) value = ToUtf8(field->text());
    };
    model.FieldIntensityInMaPerM = CheckBox3->isChecked();
    model.TwoLoops = CheckBox1->isChecked();
    model.Quadrature = CheckBox2->isChecked();
    model.ShowNegativeValues = CheckBox4->isChecked();
    text(Edit6, model.ReservedFor);
    text(Edit5, model.Date);
    decimal(Edit7, model.StartX);
    decimal(Edit8, model.StartY);
    decimal(Edit13, model.MeasurePointX);
    decimal(Edit14, model.MeasurePointY);
    decimal(Edit9, model.FinalX);
    decimal(Edit10, model.FinalY);
    results(Edit11, model.ResultsX);
    results(Edit12, model.ResultsY);
    StoreVisibleLoop();
}

void MainWindow::WriteSettings()
{
    // The check boxes' reactions run as they would for a click, but store
    // nothing: the model already holds what is shown.
    const bool outer = m_writingSettings;
    m_writingSettings = true;
    const CalcSettings& model = m_document.Model();
    const NumberLocale locale = CurrentNumberLocale();
    const auto decimal = [&](QLineEdit* field, double value) {
        ShowInField(field, FromUtf8(FloatToText(value, locale)));
    };
    CheckBox3->setChecked(model.FieldIntensityInMaPerM);
    CheckBox1->setChecked(model.TwoLoops);
    CheckBox2->setChecked(model.Quadrature);
    CheckBox4->setChecked(model.ShowNegativeValues);
    ShowInField(Edit6, FromUtf8(model.ReservedFor));
    ShowInField(Edit5, FromUtf8(model.Date));
    decimal(Edit7, model.StartX);
    decimal(Edit8, model.StartY);
    decimal(Edit9, model.FinalX);
    decimal(Edit10, model.FinalY);
    ShowInField(Edit11, QString::number(model.ResultsX));
    ShowInField(Edit12, QString::number(model.ResultsY));
    decimal(Edit13, model.MeasurePointX);
    decimal(Edit14, model.MeasurePointY);
    ShowVisibleLoop();
    m_writingSettings = outer;
}

// ---- Check boxes and tabs ---------------------------------------------------

void MainWindow::UpdateOptions()
{
    CheckBox2->setEnabled(CheckBox1->isChecked());
    if (CheckBox1->isChecked() && TabControl1->Count() == 1) TabControl1->AddTab(TabCaption(2));
    if (!CheckBox1->isChecked() && TabControl1->Count() == 2) {
        if (!m_writingSettings) {
            try {
                StoreVisibleLoop(); // what was typed for loop 2 survives
            } catch (const std::exception& error) {
                // Keep both loops rather than lose what could not be stored.
                const QSignalBlocker blocker(CheckBox1);
                CheckBox1->setChecked(true);
                CheckBox2->setEnabled(true);
                m_environment.Messages->ShowError(this, ApplicationTitle(), FromUtf8(error.what()));
                return;
            }
        }
        TabControl1->SetCurrentIndexQuietly(0);
        TabControl1->RemoveTab(1);
        ShowVisibleLoop();
    }
    CheckBox4->setEnabled(CheckBox3->isChecked());
}

bool MainWindow::TabControl1Changing()
{
    try {
        TakeFields();
        return true;
    } catch (const ConvertError&) {
        return false;
    }
}

void MainWindow::TabControl1Change()
{
    WriteSettings();
    ModelChanged();
    // The map takes the points of the loop worked on first.
    if (m_fieldMapWindow) m_fieldMapWindow->PreferLoop(TabControl1->CurrentIndex());
}

// ---- Field checks -------------------------------------------------------------

void MainWindow::EditLeft(QLineEdit* field)
{
    if (field == Edit3) Edit3Exit(field);
    else if (field == Edit4 || field == Edit11 || field == Edit12) Edit11Exit(field);
    else EditExit(field);
    TakeLeftField();
    ModelChanged(); // the check may have corrected or restored the text
}

void MainWindow::EditEnter(QLineEdit* field)
{
    m_fieldWatcher->Remember(field);
}

void MainWindow::EditExit(QLineEdit* field)
{
    CheckDecimalField(field, *m_fieldWatcher, Rejection());
}

void MainWindow::Edit11Exit(QLineEdit* field)
{
    CountExit(field);
}

void MainWindow::Edit3Exit(QLineEdit* field)
{
    CountExit(field);
}

std::pair<std::int32_t, std::optional<std::int32_t>> MainWindow::CountLimits(const QLineEdit* field) const
{
    // Windings: at least 1; angular points and grid points: 2 to 40.
    if (field == Edit3) return {1, std::nullopt};
    return {MinResults, MaxResults};
}

void MainWindow::CountExit(QLineEdit* field)
{
    const auto [minimum, maximum] = CountLimits(field);
    const CountCheck check = CheckCount(ToUtf8(field->text()), minimum, maximum);
    if (check.Result == CountCheck::Outcome::NotANumber) {
        RejectFieldText(field, *m_fieldWatcher, Rejection());
        return;
    }
    if (check.Result != CountCheck::Outcome::Accepted) {
        const int pattern = check.Result == CountCheck::Outcome::BelowMinimum ? text::BelowMinimum : text::AboveMaximum;
        const FormatArg limit = check.Limit;
        RunCommand([&] {
            ShowMessage(FromUtf8(FormatPattern(m_texts.TextTable[static_cast<std::size_t>(pattern)], {&limit, 1},
                                               CurrentNumberLocale())));
        });
    }
    field->setText(QString::number(check.Value));
    m_fieldWatcher->Remember(field);
}

RejectionNotice MainWindow::Rejection()
{
    return {*m_environment.Messages, this, ApplicationTitle(), m_texts};
}

// ---- Commands ------------------------------------------------------------------

void MainWindow::RunCommand(const std::function<void()>& command)
{
    ferrano::RunCommand(*m_environment.Messages, this, ApplicationTitle(), m_texts, command);
}

void MainWindow::ShowMessage(const QString& text)
{
    m_environment.Messages->Inform(this, ApplicationTitle(), text);
}

void MainWindow::Button1Click()
{
    RunCommand([this] {
        TakeFields();
        WriteSettings();
        ModelChanged();
        ShowMessage(FromUtf8(PointFieldMessage(m_document.Model(), m_texts, CurrentNumberLocale())));
    });
}

void MainWindow::Button4Click()
{
    RunCommand([this] {
        TakeFields();
        WriteSettings();
        const int loop = TabControl1->CurrentIndex() == 0 ? 0 : 1;
        try {
            // The rows before a failing one are stored, and count as a change.
            m_document.Edit(
                [&](CalcSettings& model) {
                    m_coordinatesDialog->EditAngularPoints(model.Loops[static_cast<std::size_t>(loop)].AngularPoints,
                                                           loop + 1);
                },
                {DesignStep::Kind::Coordinates, loop + 1});
        } catch (...) {
            ModelChanged();
            throw;
        }
        ModelChanged();
    });
}

void MainWindow::Button5Click()
{
    RunCommand([this] {
        TakeFields();
        WriteSettings();
        ModelChanged();
        ComputeGrid(m_document.Model(), m_grid);
        ShowFieldReport();
    });
}

void MainWindow::ShowFieldReport()
{
    // The whole report is worded first: a pattern that does not fit stops
    // the command before any window exists.
    const FieldReport report = BuildFieldReport(m_document.Model(), m_grid, m_texts, CurrentNumberLocale());
    auto* window = new ReportWindow(m_texts, ApplicationTitle(), *m_environment.Messages, *m_environment.Dialogs, this);
    window->WriteReport(report);
    window->SetOpenMap([this] { FieldMap1Click(); });
    window->SetDesignPath(m_document.Path());
    m_reportsOfDesign.emplace_back(window);
    window->resize(640, 440);
    window->show();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Reports close with the program; each one with unsaved edits asks
    // first, and a Cancel keeps the program and every report open.
    const QList<ReportWindow*> reports = findChildren<ReportWindow*>(Qt::FindDirectChildrenOnly);
    for (ReportWindow* report : reports) {
        if (!report->ConfirmClose()) {
            for (ReportWindow* asked : reports) asked->ForgetCloseAnswer();
            event->ignore();
            return;
        }
    }
    TakeMapTypedText();
    if (!m_document.ConfirmClose()) {
        for (ReportWindow* asked : reports) asked->ForgetCloseAnswer();
        event->ignore();
        return;
    }
    for (ReportWindow* report : reports) report->close();
    if (m_fieldMapWindow) m_fieldMapWindow->close();
    if (m_electricsWindow) m_electricsWindow->close();
    event->accept();
}

void MainWindow::Button6Click()
{
    // The command counts as a change even when loop 2 was a copy already;
    // a step only when it changed something.
    m_document.Edit([](CalcSettings& model) { CopyLoop1(model); }, {DesignStep::Kind::CopyLoop});
    m_document.MarkModified();
    ShowVisibleLoop();
    ModelChanged();
}

void MainWindow::Nieuw1Click()
{
    m_document.New(TodayText());
}

void MainWindow::Afsluiten1Click()
{
    close();
}

void MainWindow::Help2Click()
{
    // Lines of the help text are separated by a lone carriage return.
    ShowMessage(FromUtf8(m_texts.TextTable[text::HelpText]).replace(u'\r', u'\n'));
}

void MainWindow::Info1Click()
{
    m_infoDialog->ShowInfo();
}

void MainWindow::LanguageClick(int index)
{
    m_languageGroup->actions().at(index)->setChecked(true);
    m_languages.LanguageIndex = index;
    ApplyChosenLanguage();
}

// ---- Design files ----------------------------------------------------------------

void MainWindow::CreateDesignMenu()
{
    Open1 = Bestand1->addAction(QStringLiteral("&Open..."), this, [this] { m_document.Open(); });
    Open1->setObjectName(QStringLiteral("Open1"));
    Open1->setShortcut(QKeySequence::Open);
    Save1 = Bestand1->addAction(QStringLiteral("&Save"), this, [this] { m_document.Save(); });
    Save1->setObjectName(QStringLiteral("Save1"));
    Save1->setShortcut(QKeySequence::Save);
    SaveAs1 = Bestand1->addAction(QStringLiteral("Save &As..."), this, [this] { m_document.SaveAs(); });
    SaveAs1->setObjectName(QStringLiteral("SaveAs1"));
    m_recentLine = Bestand1->addSeparator();
    m_recentLine->setObjectName(QStringLiteral("RecentLine"));
}

void MainWindow::ConnectDesignChanges()
{
    // Only what the user changes counts: the window showing the model
    // (WriteSettings, a tab change) changes nothing of the design.
    const auto changed = [this] {
        if (!m_writingSettings) m_document.MarkModified();
    };
    for (QLineEdit* field :
         {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14})
        connect(field, &QLineEdit::textChanged, this, changed);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        connect(box, &QCheckBox::toggled, this, changed);
}

void MainWindow::UpdateCaption()
{
    // Without a design file the caption is the program's alone; the marker
    // of unsaved changes shows either way.
    QString caption = ApplicationTitle() + VersionSuffix();
    if (!m_document.Path().isEmpty()) caption += QStringLiteral(" - ") + QFileInfo(m_document.Path()).fileName();
    setWindowTitle(caption + QStringLiteral("[*]"));
    setWindowModified(m_document.Modified());
}

void MainWindow::OpenDesign(const QString& path)
{
    m_document.OpenFile(path);
}

// What the document asks of the window that shows it.

void MainWindow::TakeInput()
{
    // What the fields show is what is saved, normalised as every command does.
    TakeFields();
    TakeMapTypedText();
    WriteSettings();
}

bool MainWindow::TakeMapTypedText()
{
    // The map's floor-plan panel and the electrics window have fields of
    // their own. The first refusal ends the take: one message at a time.
    const bool mapTaken = !m_fieldMapWindow || m_fieldMapWindow->TakeTypedText();
    return mapTaken && (!m_electricsWindow || m_electricsWindow->TakeTypedText());
}

bool MainWindow::TakeDesignInput()
{
    // Before an export or a print of another window: the design as it
    // stands, a field still being typed in included, shown everywhere.
    // A field whose text is refused has said so; the output, which would
    // not hold what was typed, is not made.
    bool taken = false;
    RunCommand([&] {
        TakeFields();
        taken = TakeMapTypedText();
        WriteSettings();
    });
    ModelChanged();
    return taken;
}

void MainWindow::ShowDesign()
{
    // Another design replaces the one the open reports were made from.
    m_reportsOfDesign.clear();
    TabControl1->SetCurrentIndexQuietly(0);
    WriteSettings();
    ModelChanged();
}

void MainWindow::ShowRestoredModel()
{
    // The same design, one step away: the open reports stay its reports
    // and the visible loop stays, if the model still has it.
    WriteSettings();
    ModelChanged();
}

void MainWindow::DesignStateChanged()
{
    for (ReportWindow* report : m_reportsOfDesign)
        if (report) report->SetDesignPath(m_document.Path());
    UpdateCaption();
    UpdateRecentMenu();
}

MainWindow::Answer MainWindow::AskToSaveChanges(const QString& question)
{
    const CloseQuestionTexts& buttons = m_texts.CloseQuestion;
    switch (m_environment.Messages->AskToSave(this, ApplicationTitle(), question,
                                              {FromUtf8(buttons.Save), FromUtf8(buttons.Discard),
                                               FromUtf8(buttons.Cancel)})) {
    case MessageService::Answer::Save: return Answer::Save;
    case MessageService::Answer::Discard: return Answer::Discard;
    case MessageService::Answer::Cancel: break;
    }
    return Answer::Cancel;
}

std::optional<QString> MainWindow::AskFileToOpen(const QString& typeName)
{
    return m_environment.Dialogs->OpenDesignFileName(this, typeName);
}

std::optional<QString> MainWindow::AskFileToSaveAs(const QString& typeName, const QString& suggestedPath)
{
    return m_environment.Dialogs->SaveDesignFileName(this, typeName, suggestedPath);
}

void MainWindow::Inform(const QString& text)
{
    ShowMessage(text);
}

void MainWindow::ShowError(const QString& text)
{
    m_environment.Messages->ShowError(this, ApplicationTitle(), text);
}

void MainWindow::UpdateRecentMenu()
{
    // The items are kept and refilled, never deleted: the one being
    // triggered may be what changes the list.
    if (m_recentItems.empty()) {
        for (int i = 1; i <= MaxRecentDesigns; ++i) {
            QAction* item = MakeNamedAction(this, QStringLiteral("RecentDesign%1").arg(i).toLatin1().constData(), {});
            connect(item, &QAction::triggered, this, [this, item] { m_document.OpenRecent(item->data().toString()); });
            Bestand1->insertAction(Lijn, item);
            m_recentItems.push_back(item);
        }
    }
    const QStringList recent = m_document.RecentDesigns();
    for (qsizetype i = 0; i < static_cast<qsizetype>(m_recentItems.size()); ++i) {
        QAction* item = m_recentItems[static_cast<std::size_t>(i)];
        const QString path = i < recent.size() ? recent[i] : QString();
        item->setData(path);
        item->setText(path.isEmpty() ? QString()
                                     : QStringLiteral("&%1 ").arg(i + 1) + Literal(QDir::toNativeSeparators(path)));
        item->setVisible(!path.isEmpty());
    }
    m_recentLine->setVisible(!recent.isEmpty());
}

// ---- Field map ---------------------------------------------------------------

void MainWindow::CreateViewMenu()
{
    View1 = menuBar()->addMenu(QStringLiteral("&View"));
    View1->setObjectName(QStringLiteral("View1"));
    FieldMap1 = View1->addAction(QStringLiteral("&Field map"), this, &MainWindow::FieldMap1Click);
    FieldMap1->setObjectName(QStringLiteral("FieldMap1"));
    LoopElectrics1 = View1->addAction(QStringLiteral("Loop &electrics"), this, &MainWindow::LoopElectrics1Click);
    LoopElectrics1->setObjectName(QStringLiteral("LoopElectrics1"));
}

void MainWindow::FieldMap1Click()
{
    RunCommand([this] {
        TakeFields();
        WriteSettings();
        if (!m_fieldMapWindow) {
            m_fieldMapWindow = new FieldMapWindow(m_texts, ApplicationTitle(), *m_environment.Messages,
                                                  *m_environment.Dialogs, m_environment.Settings, this);
            m_fieldMapWindow->SetDesignPath([this] { return m_document.Path(); });
            m_fieldMapWindow->SetOpenElectrics([this] { LoopElectrics1Click(); });
            // The map's changes of the design (its floor plan) pass through
            // the document, and every window follows the model they change.
            m_fieldMapWindow->SetEditDesign([this](const std::function<void(CalcSettings&)>& change,
                                                   const DesignStep& step) { return EditOnMap(change, step); });
            m_fieldMapWindow->AddEditMenu(m_history->UndoAction(), m_history->RedoAction());
            m_fieldMapWindow->SetTakeDesignInput([this] { return TakeDesignInput(); });
            KeepWindowSize(*m_fieldMapWindow, m_environment.Settings);
            MoveBeside(*m_fieldMapWindow, *this);
            m_fieldMapWindow->PreferLoop(TabControl1->CurrentIndex());
        }
        m_fieldMapWindow->ShowModel(m_document.Model());
        m_fieldMapWindow->show();
        m_fieldMapWindow->raise();
        m_fieldMapWindow->activateWindow();
    });
}

// One edit drawn on the map: typed text is taken first, as by every
// command; the edit is then applied to the design's model, one step, and
// the fields and the map show the result. Answers whether the model changed.
bool MainWindow::EditOnMap(const std::function<void(CalcSettings&)>& change, const DesignStep& step)
{
    bool changed = false;
    RunCommand([&] {
        TakeFields();
        const CalcSettings before = m_document.Model();
        m_document.Edit(change, step);
        changed = m_document.Model() != before;
        WriteSettings();
        ModelChanged();
    });
    return changed;
}

void MainWindow::LoopElectrics1Click()
{
    RunCommand([this] {
        TakeFields();
        WriteSettings();
        if (!m_electricsWindow) {
            m_electricsWindow = new ElectricsWindow(m_texts, ApplicationTitle(), *m_environment.Messages,
                                                    *m_environment.Dialogs, this);
            m_electricsWindow->SetDesignPath([this] { return m_document.Path(); });
            // The window's inputs are the design's: they pass through the
            // document, and the map follows the model they change.
            m_electricsWindow->SetEditModel([this](const ElectricsWindow::Change& change, const DesignStep& step) {
                m_document.Edit([&change](CalcSettings& model) { change(model.Electrics); }, step);
                ModelChanged();
            });
            m_electricsWindow->AddEditMenu(m_history->UndoAction(), m_history->RedoAction());
            m_electricsWindow->SetTakeDesignInput([this] { return TakeDesignInput(); });
            KeepWindowSize(*m_electricsWindow, m_environment.Settings);
            MoveBeside(*m_electricsWindow, *this);
        }
        m_electricsWindow->ShowModel(m_document.Model());
        m_electricsWindow->show();
        m_electricsWindow->raise();
        m_electricsWindow->activateWindow();
    });
}

// The options shape the map at once; the fields are read by the next
// command, as they always are.
void MainWindow::OptionBoxChanged(const QCheckBox* box)
{
    if (m_writingSettings) return;
    using Kind = DesignStep::Kind;
    const Kind kind = box == CheckBox1 ? Kind::TwoLoops
                    : box == CheckBox2 ? Kind::Quadrature
                    : box == CheckBox3 ? Kind::FieldIntensity
                                       : Kind::NegativeValues;
    m_document.Edit(
        [this](CalcSettings& model) {
            model.TwoLoops = CheckBox1->isChecked();
            model.Quadrature = CheckBox2->isChecked();
            model.FieldIntensityInMaPerM = CheckBox3->isChecked();
            model.ShowNegativeValues = CheckBox4->isChecked();
        },
        {kind});
    ModelChanged();
}

void MainWindow::ModelChanged()
{
    const bool mapShown = m_fieldMapWindow && m_fieldMapWindow->isVisible();
    const bool electricsShown = m_electricsWindow && m_electricsWindow->isVisible();
    if (!mapShown && !electricsShown) return;
    // Focus moving between fields changes nothing: no redraw then.
    const CalcSettings typed = TypedModel();
    if (mapShown && typed != m_fieldMapWindow->Model()) m_fieldMapWindow->ShowModel(typed);
    if (electricsShown && typed != m_electricsWindow->Model()) m_electricsWindow->ShowModel(typed);
}

CalcSettings MainWindow::TypedModel() const
{
    // What the map follows while the user types: the model, with the value
    // of every field the user changed that its check on leaving would
    // accept as it stands. The model itself takes the fields with the next
    // command, as always.
    CalcSettings typed = m_document.Model();
    const NumberLocale locale = CurrentNumberLocale();
    const auto decimal = [&](const QLineEdit* field, double& value) {
        if (!UserChanged(field)) return;
        if (const std::optional<std::string> text = NormalisedDecimal(ToUtf8(field->text()), locale))
            value = TextToFloat(*text, locale);
    };
    const auto count = [&](const QLineEdit* field) -> std::optional<std::int32_t> {
        if (!UserChanged(field)) return std::nullopt;
        const auto [minimum, maximum] = CountLimits(field);
        const CountCheck check = CheckCount(ToUtf8(field->text()), minimum, maximum);
        if (check.Result != CountCheck::Outcome::Accepted) return std::nullopt;
        return check.Value;
    };
    decimal(Edit7, typed.StartX);
    decimal(Edit8, typed.StartY);
    decimal(Edit9, typed.FinalX);
    decimal(Edit10, typed.FinalY);
    decimal(Edit13, typed.MeasurePointX);
    decimal(Edit14, typed.MeasurePointY);
    if (const auto results = count(Edit11)) typed.ResultsX = StoredResultsCount(*results);
    if (const auto results = count(Edit12)) typed.ResultsY = StoredResultsCount(*results);
    const int tab = TabControl1->CurrentIndex();
    if (tab != 0 && tab != 1) return typed;
    LoopSettings& loop = typed.Loops[static_cast<std::size_t>(tab)];
    decimal(Edit1, loop.Current);
    decimal(Edit2, loop.MeasureHeight);
    if (const auto windings = count(Edit3)) loop.Windings = StoredWindings(*windings);
    if (const auto points = count(Edit4)) StoreAngularPointCount(loop, *points);
    return typed;
}

// ---- Undo and redo ---------------------------------------------------------------

void MainWindow::CreateEditMenu()
{
    EditMenu1 = menuBar()->addMenu(QStringLiteral("&Edit"));
    EditMenu1->setObjectName(QStringLiteral("EditMenu1"));
    EditMenu1->addActions({m_history->UndoAction(), m_history->RedoAction()});
    addActions({m_history->UndoAction(), m_history->RedoAction()});
    // Typed text the model has not taken yet is taken first, a step of its
    // own, as every command does: Undo then takes back what was typed.
    m_history->SetBeforeStep([this] {
        bool taken = false;
        RunCommand([&] {
            TakeFields();
            TakeMapTypedText();
            taken = true;
        });
        return taken;
    });
    for (QLineEdit* field :
         {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14})
        m_history->ShareUndoKeys(field, [this](const QLineEdit* typed) { return UserChanged(typed); });
}

std::optional<DesignStep> MainWindow::FieldStep(const QLineEdit* field) const
{
    using Kind = DesignStep::Kind;
    const int loop = TabControl1->CurrentIndex() + 1;
    const std::pair<const QLineEdit*, DesignStep> steps[] = {
        {Edit5, {Kind::Date}},           {Edit6, {Kind::ReservedFor}},
        {Edit7, {Kind::StartX}},         {Edit8, {Kind::StartY}},
        {Edit9, {Kind::FinalX}},         {Edit10, {Kind::FinalY}},
        {Edit11, {Kind::ResultsX}},      {Edit12, {Kind::ResultsY}},
        {Edit13, {Kind::PointX}},        {Edit14, {Kind::PointY}},
        {Edit1, {Kind::Current, loop}},  {Edit2, {Kind::MeasureHeight, loop}},
        {Edit3, {Kind::Windings, loop}}, {Edit4, {Kind::AngularPoints, loop}}};
    for (const auto& [named, step] : steps)
        if (named == field) return step;
    return std::nullopt;
}

void MainWindow::TakeFields()
{
    // The step is named for the field whose text changed; several at once
    // (none left in between) make one step of "fields".
    std::optional<DesignStep> step;
    int changed = 0;
    for (QLineEdit* field :
         {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14}) {
        if (!UserChanged(field)) continue;
        step = FieldStep(field);
        ++changed;
    }
    if (changed != 1) step = DesignStep{DesignStep::Kind::Fields};
    m_document.Edit([this](CalcSettings&) { ReadSettings(); }, *step);
    // The model holds what the fields show now: the same text is no
    // change any more, and the field's own undo has nothing left to do.
    for (QLineEdit* field :
         {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14})
        m_givenTexts.insert(field, field->text());
}

void MainWindow::TakeLeftField()
{
    if (m_writingSettings) return;
    // A field left with a new value is one step. The field's check has run;
    // a text that still does not convert is reported by the next command.
    try {
        TakeFields();
    } catch (const std::exception&) {
    }
}

} // namespace ferrano
