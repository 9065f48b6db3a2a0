// The field map window: how it opens, that it follows the model, the field
// under the cursor, the figures, its exports, the note for a model it
// cannot show, the grid lines and the ruler.

#include "UiTestSupport.h"

#include "design/DesignFile.h"
#include "lang/UserSettings.h"
#include "map/MapWording.h"
#include "support/FileSizeLimit.h"
#include "ui/FieldMapWindow.h"
#include "ui/MapCanvas.h"
#include "ui/ReportWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>

namespace ferrano::test {
namespace {

class FieldMapWindowTest : public MainWindowTest {
protected:
    // Opens the main window and, from its View menu, the map.
    FieldMapWindow* OpenMap()
    {
        Open();
        FindInWindow<QAction>(m_form.get(), "FieldMap1")->trigger();
        FieldMapWindow* map = m_form->FieldMapForm();
        EXPECT_NE(map, nullptr);
        if (map) {
            EXPECT_TRUE(map->isVisible());
        }
        return map;
    }

    template <typename Control = QObject>
    Control* InMap(const char* name) const
    {
        return FindInWindow<Control>(m_form->FieldMapForm(), name);
    }

    QString Figures() const { return InMap<QLabel>("Figures1")->text(); }
    MapCanvas* Canvas() const
    {
        MapCanvas* canvas = InMap<MapCanvas>("MapCanvas1");
        canvas->Refresh();
        return canvas;
    }

    void Click(const char* button) { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }

    // The pointer over widget, as the window system reports it.
    static void SendMouse(QWidget* widget, QEvent::Type type, QPointF position, Qt::MouseButton button,
                          Qt::MouseButtons held)
    {
        QMouseEvent event(type, position, widget->mapToGlobal(position), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    static void MoveMouse(QWidget* widget, QPointF position)
    {
        SendMouse(widget, QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton);
    }

    QString TemporaryPath(const char* name) const { return m_directory.filePath(QString::fromLatin1(name)); }
};

TEST_F(FieldMapWindowTest, OpensFromTheViewMenuAndFromAReportAsOneWindow)
{
    FieldMapWindow* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Field map"));
    map->close();
    Click("Button5");
    const QList<ReportWindow*> reports = m_form->findChildren<ReportWindow*>();
    ASSERT_EQ(reports.size(), 1);
    QAction* fromReport = FindInWindow<QAction>(reports.front(), "FieldMap1");
    ASSERT_TRUE(fromReport->isEnabled());
    fromReport->trigger();
    EXPECT_EQ(m_form->FieldMapForm(), map);
    EXPECT_TRUE(map->isVisible());
}

TEST_F(FieldMapWindowTest, DefaultModelFigures)
{
    OpenMap();
    // The walls of the room read far less than the report's minimum of 78 mA/m.
    static const QRegularExpression lowest(QStringLiteral("^Minimum: (\\d+)\u00a0mA/m$"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = lowest.match(Figures());
    ASSERT_TRUE(match.hasMatch()) << Figures().toStdString();
    EXPECT_LT(match.captured(1).toInt(), 60);
    EXPECT_TRUE(Figures().contains(QStringLiteral("Report's minimum (lowest value above 69\u00a0mA/m): 78\u00a0mA/m")))
        << Figures().toStdString();
    EXPECT_TRUE(Figures().contains(QStringLiteral("Geometric mean of the report's minimum and the maximum: "
                                                  "93\u00a0mA/m")))
        << Figures().toStdString();
    EXPECT_TRUE(Figures().contains(QStringLiteral("Adjusted current: 1.07\u00a0A"))) << Figures().toStdString();
}

TEST_F(FieldMapWindowTest, FollowsEveryCommandThatReadsTheModel)
{
    OpenMap();
    const QString single = Figures();
    const double singleScale = Canvas()->Field().Scale.High;
    // An option box: a second loop, as loop 1, doubles the field.
    Control<QCheckBox>("CheckBox1")->click();
    const QString twoLoops = Figures();
    EXPECT_NE(twoLoops, single);
    // Twice the field everywhere: the minimum counts only above 69 mA/m, so
    // the mean does not simply double.
    EXPECT_TRUE(twoLoops.contains(QStringLiteral("the maximum: 126\u00a0mA/m"))) << twoLoops.toStdString();
    // New: back to the defaults, the changed design given up.
    m_messages.Answers = {MessageService::Answer::Discard};
    FindInWindow<QAction>(m_form.get(), "Nieuw1")->trigger();
    EXPECT_EQ(Figures(), single);
    // Calculate point reads a changed current.
    Enter("Edit1", QStringLiteral("2"));
    Click("Button1");
    EXPECT_TRUE(Figures().contains(QStringLiteral("the maximum: 126\u00a0mA/m"))) << Figures().toStdString();
    // The picture follows as well: its scale doubles.
    EXPECT_GT(Canvas()->Field().Scale.High, singleScale);
}

// The map follows each keystroke that forms a valid value, before the
// field is left: current, height, windings and the grid. A text that is
// not a number yet, or a count beyond its limits, shows the model's value;
// the model itself takes the fields with the next command, as always.
TEST_F(FieldMapWindowTest, FollowsTheFieldsAsTheUserTypes)
{
    FieldMapWindow* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const auto type = [&](const char* name, const char* keys) {
        QLineEdit* field = Control(name);
        if (!field->hasFocus()) {
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); // all of it is typed over
        }
        QTest::keyClicks(field, QString::fromLatin1(keys));
        return map->Model();
    };
    EXPECT_EQ(type("Edit1", "2").Loops[0].Current, 2.0);
    EXPECT_TRUE(Figures().contains(QStringLiteral("Geometric mean of the report's minimum and the maximum: "
                                                  "126\u00a0mA/m")))
        << Figures().toStdString();
    EXPECT_EQ(type("Edit1", ".").Loops[0].Current, 2.0);
    EXPECT_EQ(type("Edit1", "5").Loops[0].Current, 2.5);
    EXPECT_EQ(m_form->Settings().Loops[0].Current, 1.0);
    EXPECT_EQ(type("Edit2", "0.").Loops[0].MeasureHeight, 0.0);
    EXPECT_EQ(type("Edit2", "8").Loops[0].MeasureHeight, 0.8);
    EXPECT_EQ(type("Edit3", "3").Loops[0].Windings, 3);
    EXPECT_EQ(type("Edit7", "-").StartX, 0.0); // not a number yet
    EXPECT_EQ(type("Edit7", "2").StartX, -2.0);
    EXPECT_EQ(type("Edit11", "5").ResultsX, 5);
    EXPECT_EQ(type("Edit11", "0").ResultsX, 11); // 50: more than the grid holds
    EXPECT_TRUE(m_messages.Shown.empty());

    // Leaving a field runs its check; the map shows what the field keeps.
    QTest::keyClick(Control("Edit11"), Qt::Key_Tab);
    ASSERT_EQ(m_messages.Shown.size(), 1u);
    EXPECT_EQ(map->Model().ResultsX, 40);
    EXPECT_EQ(type("Edit1", "-").Loops[0].Current, 2.5); // taken into the model when the field was left
    QTest::keyClick(Control("Edit1"), Qt::Key_Tab);      // refused: the field goes back to what it held
    ASSERT_EQ(m_messages.Shown.size(), 2u);
    EXPECT_EQ(Text("Edit1"), "2.5");
    EXPECT_EQ(map->Model().Loops[0].Current, 2.5);
    EXPECT_EQ(map->Model().Loops[0].MeasureHeight, 0.8);

    // An opened design shows at once too.
    const QString example = QStringLiteral(FERRANO_EXAMPLES_DIR "/hall-quadrature.ferrano");
    m_form->OpenDesign(example);
    EXPECT_EQ(map->Model(), LoadDesign(example).Settings);
}

TEST_F(FieldMapWindowTest, StatusLineShowsWhatCalculatePointShowsThere)
{
    OpenMap();
    static const QRegularExpression status(QStringLiteral("^X: (\\S+)\u00a0m   Y: (\\S+)\u00a0m   (-?\\d+)\u00a0mA/m"));
    static const QRegularExpression point(QStringLiteral("is (-?\\d+)\u00a0mA/m$"));
    // Inside the loop (off the measure point, which the status line names),
    // near its wire, and outside it (a negative field): its sign only with
    // Show negative values, as the map and the report.
    const WorldPoint places[] = {{4.0, 7.0}, {0.7, 11.1}, {-1.3, 3.2}};
    for (const bool showNegative : {false, true}) {
        if (showNegative) Control<QCheckBox>("CheckBox4")->click();
        MapCanvas* canvas = Canvas();
        for (const WorldPoint place : places) {
            const QPointF pixel = canvas->View().ToPixel(place);
            MoveMouse(canvas, pixel);
            const QString shown = InMap<QLabel>("Status1")->text();
            const QRegularExpressionMatch match = status.match(shown);
            ASSERT_TRUE(match.hasMatch()) << '"' << shown.toStdString() << "\" at " << place.X << ", " << place.Y;
            Enter("Edit13", match.captured(1));
            Enter("Edit14", match.captured(2));
            Click("Button1");
            ASSERT_FALSE(Messages().empty());
            const QRegularExpressionMatch answer = point.match(Messages().back().Text);
            ASSERT_TRUE(answer.hasMatch()) << Messages().back().Text.toStdString();
            const int calculated = answer.captured(1).toInt();
            EXPECT_EQ(match.captured(3).toInt(), showNegative ? calculated : std::abs(calculated))
                << shown.toStdString();
            if (place.X < 0.0) {
                EXPECT_LT(calculated, 0) << "the place outside the loop";
            }
        }
    }
}

TEST_F(FieldMapWindowTest, WheelZoomsAroundTheCursorDragPansAndFitRestores)
{
    OpenMap();
    MapCanvas* canvas = Canvas();
    const double fitted = canvas->View().PixelsPerMetre();
    const QPointF cursor = canvas->View().ToPixel({2.0, 3.0});
    QWheelEvent wheel(cursor, canvas->mapToGlobal(cursor), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    EXPECT_DOUBLE_EQ(canvas->View().PixelsPerMetre(), fitted * 1.25);
    EXPECT_NEAR(canvas->View().ToWorld(cursor).X, 2.0, 1e-9);
    EXPECT_NEAR(canvas->View().ToWorld(cursor).Y, 3.0, 1e-9);

    SendMouse(canvas, QEvent::MouseButtonPress, cursor, Qt::LeftButton, Qt::LeftButton);
    SendMouse(canvas, QEvent::MouseMove, cursor + QPointF(30, 20), Qt::NoButton, Qt::LeftButton);
    SendMouse(canvas, QEvent::MouseButtonRelease, cursor + QPointF(30, 20), Qt::LeftButton, Qt::NoButton);
    // The point grabbed moved with the cursor.
    const WorldPoint dragged = canvas->View().ToWorld(cursor + QPointF(30, 20));
    EXPECT_NEAR(dragged.X, 2.0, 1e-9);
    EXPECT_NEAR(dragged.Y, 3.0, 1e-9);

    InMap<QAction>("Fit1")->trigger();
    EXPECT_DOUBLE_EQ(canvas->View().PixelsPerMetre(), fitted);
}

TEST_F(FieldMapWindowTest, SignedValuesOnlyWithShowNegativeValuesAndLevelsInDecibels)
{
    OpenMap();
    auto* signedBox = InMap<QCheckBox>("SignedBox1");
    auto* decibels = InMap<QCheckBox>("DecibelBox1");
    EXPECT_FALSE(signedBox->isEnabled());
    Control<QCheckBox>("CheckBox4")->click();
    ASSERT_TRUE(signedBox->isEnabled());
    signedBox->click();
    EXPECT_EQ(Canvas()->Field().Scale.Mode, MapMode::Signed);
    EXPECT_EQ(Canvas()->Field().Scale.Low, -Canvas()->Field().Scale.High);
    decibels->click();
    EXPECT_FALSE(signedBox->isChecked());
    EXPECT_EQ(Canvas()->Field().Scale.Mode, MapMode::Decibels);
    ASSERT_EQ(Canvas()->Field().Contours.size(), 3u);
    Control<QCheckBox>("CheckBox4")->click();
    EXPECT_FALSE(signedBox->isEnabled());
}

TEST_F(FieldMapWindowTest, ExportsPngOfTheChosenSizeAndPdf)
{
    FieldMapWindow* map = OpenMap();
    m_dialogs.ExportFile = TemporaryPath("room");
    m_dialogs.ImageSize = QSize(900, 700);
    InMap<QAction>("ExportPng1")->trigger();
    EXPECT_EQ(m_dialogs.SizeOffered, QSize(1600, 1200));
    const QImage image(TemporaryPath("room.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(900, 700));
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 50u);

    m_dialogs.ExportFile = TemporaryPath("room.pdf");
    InMap<QAction>("ExportPdf1")->trigger();
    QFile pdf(TemporaryPath("room.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    EXPECT_TRUE(Messages().empty());
    (void)map;
}

// An export frames the whole design, not the part the window shows: zoomed
// into a corner, the window exports the very picture it exports fitted.
TEST_F(FieldMapWindowTest, ExportsFrameTheWholeDesignWhateverTheWindowShows)
{
    OpenMap();
    m_dialogs.ImageSize = QSize(480, 360);
    const auto exported = [this](const char* name) {
        m_dialogs.ExportFile = TemporaryPath(name);
        InMap<QAction>("ExportPng1")->trigger();
        QFile file(TemporaryPath(name) + QStringLiteral(".png"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    };
    const QByteArray fitted = exported("fitted");
    ASSERT_FALSE(fitted.isEmpty());

    MapCanvas* canvas = Canvas();
    const QPointF corner = canvas->View().ToPixel({0.0, 0.0});
    QWheelEvent wheel(corner, canvas->mapToGlobal(corner), {}, QPoint(0, 3 * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    ASSERT_FALSE(Canvas()->View().Visible().Contains({10.0, 12.0})) << "the window shows only a corner";
    EXPECT_EQ(exported("corner"), fitted);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FieldMapWindowTest, PrintsThePageTheExportsCarry)
{
    OpenMap();
    m_dialogs.PrintFile = TemporaryPath("printed.pdf");
    InMap<QAction>("Print1")->trigger();
    EXPECT_EQ(m_dialogs.PrintedTitle, QStringLiteral("Field map"));
    QFile printed(TemporaryPath("printed.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_GT(printed.size(), 1000);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FieldMapWindowTest, FailedExportSaysWhyAndLeavesTheOldFile)
{
    OpenMap();
    const QString path = TemporaryPath("old.png");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old picture");
    }
    m_dialogs.ExportFile = path;
    {
        const FileSizeLimit limit(4096);
        if (!limit.Active()) GTEST_SKIP() << "the file-size limit cannot be set here";
        InMap<QAction>("ExportPng1")->trigger();
    }
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back().Type, Message::Kind::Error);
    EXPECT_TRUE(Messages().back().Text.startsWith(QStringLiteral("Cannot save the file ")))
        << Messages().back().Text.toStdString();
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old picture"));

    m_dialogs.ExportFile = TemporaryPath("missing/room.pdf");
    InMap<QAction>("ExportPdf1")->trigger();
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages().back().Type, Message::Kind::Error);
    EXPECT_FALSE(QFile::exists(TemporaryPath("missing/room.pdf")));
}

TEST_F(FieldMapWindowTest, AModelWithoutFieldGivesTheNoteInsteadOfAPicture)
{
    OpenMap();
    Enter("Edit1", QStringLiteral("0"));
    Click("Button1");
    EXPECT_EQ(Canvas()->Field().Problem, MapProblem::AllZero);
    EXPECT_EQ(ProblemText(Canvas()->Field().Problem, m_form->Texts().Map),
              "No map: the field is 0 everywhere. Is every current 0?");
    // No figure beside it: the report's start value of 10000 least of all.
    EXPECT_EQ(Figures(), QStringLiteral("Listening area\nNo figures: there is no field in the listening area."));
}

TEST_F(FieldMapWindowTest, FixedScaleIsAViewChoiceRememberedBetweenRuns)
{
    OpenMap();
    QAction* fixed = InMap<QAction>("FixedScale1");
    ASSERT_TRUE(fixed->isCheckable());
    EXPECT_FALSE(fixed->isChecked());
    EXPECT_EQ(fixed->text(), QStringLiteral("Fixed &scale (0 to 200\u00a0mA/m)"));
    fixed->trigger();
    EXPECT_EQ(Canvas()->Field().Scale.High, FixedScaleTop);
    // A stronger design keeps the same scale, so the two compare by eye.
    Enter("Edit1", QStringLiteral("2"));
    Click("Button1");
    EXPECT_EQ(Canvas()->Field().Scale.High, FixedScaleTop);
    EXPECT_TRUE(Settings()->value(QStringLiteral("FixedMapScale")).toBool());

    // The next run starts with it.
    m_form.reset();
    FieldMapWindow* again = OpenMap();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(InMap<QAction>("FixedScale1")->isChecked());
    EXPECT_EQ(Canvas()->Field().Scale.High, FixedScaleTop);
    InMap<QAction>("FixedScale1")->trigger();
    EXPECT_NE(Canvas()->Field().Scale.High, FixedScaleTop);
    EXPECT_FALSE(Settings()->value(QStringLiteral("FixedMapScale")).toBool());
}

// The colouring chosen is the one the map opens with next time; signed
// values come back once the model shows negative values again.
// The size the window was closed at is the next run's, within sane bounds:
// one forced to 186 x 583 comes back at its usable width, one larger than
// the screen within it, and without a size the first size fits the screen.
TEST_F(FieldMapWindowTest, ItsSizeComesBackWithinSaneBounds)
{
    FieldMapWindow* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const QSize usable = map->minimumSizeHint();
    ASSERT_GT(usable.width(), 186);
    const QRect screen = m_form->screen()->availableGeometry();
    // Between the usable size and the screen's.
    const QSize chosen = (usable + screen.size()) / 2;
    map->resize(chosen);
    map->close();
    m_form.reset();
    EXPECT_EQ(OpenMap()->size(), chosen);

    struct Case {
        const char* Name;
        QSize Remembered;
    };
    for (const Case& c :
         {Case{"forced narrow", {186, 583}}, Case{"larger than the screen", {20000, 15000}}, Case{"no size", {0, 0}},
          Case{"the largest a damaged file holds",
               {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}}}) {
        SCOPED_TRACE(c.Name);
        m_form.reset();
        UserSettings(Settings()).WriteWindowSize(QStringLiteral("FieldMapForm"), c.Remembered);
        map = OpenMap();
        ASSERT_NE(map, nullptr);
        EXPECT_GE(map->width(), usable.width());
        EXPECT_GE(map->height(), std::min(usable.height(), c.Remembered.height()));
        EXPECT_TRUE(screen.contains(map->frameGeometry()))
            << map->frameGeometry().x() << ", " << map->frameGeometry().y() << ", " << map->width() << " x "
            << map->height();
    }
}

TEST_F(FieldMapWindowTest, ColouringIsRememberedBetweenRuns)
{
    OpenMap();
    Control<QCheckBox>("CheckBox4")->click();
    InMap<QCheckBox>("SignedBox1")->click();
    m_form.reset();
    OpenMap();
    EXPECT_FALSE(InMap<QCheckBox>("SignedBox1")->isChecked()); // a new design: no negative values
    Control<QCheckBox>("CheckBox4")->click();
    EXPECT_TRUE(InMap<QCheckBox>("SignedBox1")->isChecked());
    EXPECT_EQ(Canvas()->Field().Scale.Mode, MapMode::Signed);

    InMap<QCheckBox>("DecibelBox1")->click();
    m_form.reset();
    OpenMap();
    EXPECT_TRUE(InMap<QCheckBox>("DecibelBox1")->isChecked());
    EXPECT_EQ(Canvas()->Field().Scale.Mode, MapMode::Decibels);
    Control<QCheckBox>("CheckBox4")->click();
    EXPECT_FALSE(InMap<QCheckBox>("SignedBox1")->isChecked()); // dB and signed exclude each other
    InMap<QCheckBox>("DecibelBox1")->click();
    m_form.reset();
    OpenMap();
    EXPECT_EQ(Canvas()->Field().Scale.Mode, MapMode::Magnitude);
}

TEST_F(FieldMapWindowTest, TakesTheLanguageChosen)
{
    CopyShipped("English.lng");
    CopyShipped("Nederlands.lng");
    OpenMap();
    // A ruler shown is worded again in the new language.
    MapCanvas* canvas = Canvas();
    const QPointF from = canvas->View().ToPixel({0.0, 0.0}), to = canvas->View().ToPixel({0.0, 5.0});
    SendMouse(canvas, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    SendMouse(canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    SendMouse(canvas, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    for (QAction* language : Control<QMenu>("Language1")->actions())
        if (language->text() == QStringLiteral("Nederlands")) language->trigger();
    EXPECT_EQ(m_form->FieldMapForm()->windowTitle(), QStringLiteral("Veldkaart"));
    EXPECT_EQ(InMap<QCheckBox>("DecibelBox1")->text(), QStringLiteral("Niveau in dB"));
    EXPECT_TRUE(Figures().startsWith(QStringLiteral("Luistergebied"))) << Figures().toStdString();
    EXPECT_EQ(InMap<QAction>("GridLines1")->text(), QStringLiteral("&Rasterlijnen"));
    EXPECT_TRUE(InMap<QLabel>("Status1")->text().startsWith(QStringLiteral("Afstand: 5\u00a0m   van X: 0\u00a0m")))
        << InMap<QLabel>("Status1")->text().toStdString();
}

// A ruler's pattern that does not fit its value: the status line says
// where to mend it, the ruler has no label, and nothing stops.
TEST_F(FieldMapWindowTest, RulerPatternThatDoesNotFitSaysWhyInTheStatusLine)
{
    WriteLanguage("English.lng", "[LANGUAGE]\nlanguagename=English\n[MAPREADING]\nrulerlabel=%d m\n");
    OpenMap();
    MapCanvas* canvas = Canvas();
    const QPointF from = canvas->View().ToPixel({0.0, 0.0});
    SendMouse(canvas, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    SendMouse(canvas, QEvent::MouseMove, from + QPointF(40, 0), Qt::NoButton, Qt::RightButton);
    ASSERT_TRUE(canvas->ShownRuler());
    EXPECT_TRUE(canvas->RulerLabelText().isEmpty());
    EXPECT_EQ(InMap<QLabel>("Status1")->text().toStdString(),
              "In the language file " + (LanguageDir() / "English.lng").string()
                  + ", the text [MAPREADING] rulerlabel does not fit its values: Format '%d' invalid or "
                    "incompatible with argument");
    EXPECT_TRUE(Messages().empty());
    canvas->grab(); // drawn without a label
}

// The pixels two pictures of one size differ in.
int DifferentPixels(const QImage& one, const QImage& other)
{
    int different = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) different += one.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
    return different;
}

TEST_F(FieldMapWindowTest, GridLinesAreAViewChoiceTheExportsShowAndRemembered)
{
    OpenMap();
    QAction* grid = InMap<QAction>("GridLines1");
    ASSERT_TRUE(grid->isCheckable());
    EXPECT_FALSE(grid->isChecked());
    EXPECT_EQ(grid->text(), QStringLiteral("&Grid lines"));
    EXPECT_FALSE(grid->toolTip().isEmpty());
    m_dialogs.ImageSize = QSize(400, 300);
    const auto exported = [&](const char* name) {
        m_dialogs.ExportFile = TemporaryPath(name);
        InMap<QAction>("ExportPng1")->trigger();
        return QImage(TemporaryPath(name)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage plainPicture = exported("plain.png");
    const QImage plainWindow = Canvas()->grab().toImage();

    grid->trigger();
    const QImage gridPicture = exported("grid.png");
    ASSERT_EQ(gridPicture.size(), plainPicture.size());
    // Lines across the whole map, in the window as in the export.
    EXPECT_GT(DifferentPixels(plainPicture, gridPicture), 1000);
    EXPECT_GT(DifferentPixels(plainWindow, Canvas()->grab().toImage()), 2000);
    EXPECT_TRUE(Settings()->value(QStringLiteral("MapGridLines")).toBool());

    m_form.reset();
    OpenMap();
    EXPECT_TRUE(InMap<QAction>("GridLines1")->isChecked());
    EXPECT_EQ(DifferentPixels(gridPicture, exported("again.png")), 0);
}

TEST_F(FieldMapWindowTest, RightDragMeasuresUntilTheNextPressOrEscape)
{
    OpenMap();
    MapCanvas* canvas = Canvas();
    QLabel* status = InMap<QLabel>("Status1");
    const MapView& view = canvas->View();
    const QPointF start = view.ToPixel({1.0, 2.0});
    const auto press = [&](QPointF at, Qt::MouseButton button) {
        SendMouse(canvas, QEvent::MouseButtonPress, at, button, button);
    };
    const auto drag = [&](QPointF to, Qt::MouseButton button) {
        SendMouse(canvas, QEvent::MouseMove, to, Qt::NoButton, button);
    };
    const auto release = [&](QPointF at, Qt::MouseButton button) {
        SendMouse(canvas, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    };

    // Within 4 pixels of the press it is still a click, not a ruler.
    press(start, Qt::RightButton);
    drag(start + QPointF(3, 2), Qt::RightButton);
    EXPECT_FALSE(canvas->ShownRuler());
    const QPointF end = view.ToPixel({4.0, 6.0}); // 3 m by 4 m
    drag(end, Qt::RightButton);
    ASSERT_TRUE(canvas->ShownRuler());
    EXPECT_NEAR(canvas->ShownRuler()->From.X, 1.0, 1e-9);
    EXPECT_NEAR(canvas->ShownRuler()->To.Y, 6.0, 1e-9);
    EXPECT_EQ(status->text(),
              QStringLiteral("Distance: 5\u00a0m   from X: 1\u00a0m  Y: 2\u00a0m   to X: 4\u00a0m  Y: 6\u00a0m"));
    EXPECT_EQ(canvas->RulerLabelText(), QStringLiteral("5\u00a0m"));
    release(end, Qt::RightButton);
    // It stays after the release, while the pointer moves on.
    MoveMouse(canvas, view.ToPixel({8.0, 8.0}));
    EXPECT_TRUE(canvas->ShownRuler());
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("X: 8\u00a0m   Y: 8\u00a0m"))) << status->text().toStdString();

    // Escape as the window system delivers it: to the widget with the focus.
    QTest::keyClick(canvas->window()->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(canvas->ShownRuler());
    EXPECT_TRUE(status->text().isEmpty());

    // Dragged beyond the window, the ruler ends at the map's edge.
    press(start, Qt::RightButton);
    drag(QPointF(-500, -500), Qt::RightButton);
    ASSERT_TRUE(canvas->ShownRuler());
    const WorldPoint corner = view.ToWorld(QPointF(0, 0));
    EXPECT_NEAR(canvas->ShownRuler()->To.X, corner.X, 1e-9);
    EXPECT_NEAR(canvas->ShownRuler()->To.Y, corner.Y, 1e-9);
    release(QPointF(-500, -500), Qt::RightButton);
    // The next press, of any button, takes it away; a left drag still pans.
    const double before = view.ToWorld(start).X;
    press(start, Qt::LeftButton);
    EXPECT_FALSE(canvas->ShownRuler());
    drag(start + QPointF(40, 0), Qt::LeftButton);
    release(start + QPointF(40, 0), Qt::LeftButton);
    EXPECT_NEAR(view.ToWorld(start + QPointF(40, 0)).X, before, 1e-9);

    // Escape during a drag ends it: the rest of the drag measures nothing.
    press(start, Qt::RightButton);
    drag(end, Qt::RightButton);
    QTest::keyClick(canvas->window()->windowHandle(), Qt::Key_Escape);
    drag(end + QPointF(30, 30), Qt::RightButton);
    release(end + QPointF(30, 30), Qt::RightButton);
    EXPECT_FALSE(canvas->ShownRuler());
    EXPECT_TRUE(Messages().empty());
}

} // namespace
} // namespace ferrano::test
