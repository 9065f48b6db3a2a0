// The loop electrics window: how it opens, that its inputs reach the design
// through the document, that it refuses values outside their ranges, that
// it follows the model as the user types in the main window, and its export.

#include "UiTestSupport.h"

#include "lang/LanguageFile.h"
#include "map/ElectricsPage.h"
#include "map/ElectricsPlot.h"
#include "support/FileSizeLimit.h"
#include "ui/ElectricsWindow.h"
#include "ui/FieldMapWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTableWidget>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string_view>

namespace ferrano::test {
namespace {

// Fixture for the electrics window. Its inputs are read back through the main window's model,
// which shows that they reached the design rather than the electrics window alone.
class ElectricsWindowTest : public MainWindowTest {
protected:
    // Opens the main window and, from its View menu, the electrics window.
    ElectricsWindow* OpenElectrics()
    {
        // The main window is opened only if there is none yet, so a test that changed it first
        // keeps those changes.
        if (!m_form) Open();
        FindInWindow<QAction>(m_form.get(), "LoopElectrics1")->trigger();
        // The action makes the window, which the form hands back through ElectricsForm(); nullptr
        // ends the helper before any use.
        ElectricsWindow* window = m_form->ElectricsForm();
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        EXPECT_TRUE(window->isVisible());
        // Beside the main window: a click meant for one never lands on the other.
        window->move(m_form->frameGeometry().right() + 20, m_form->y());
        Activate(window);
        return window;
    }

    static void Activate(QWidget* window)
    {
        // Tells Qt which window is active and waits for that to happen. The wait returns false on
        // timeout, which fails the check.
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    template <typename Control = QLineEdit>
    Control* InElectrics(const char* name) const
    {
        // The window is looked up through the form on every call, so the helper finds whichever
        // electrics window the form currently holds.
        return FindInWindow<Control>(m_form->ElectricsForm(), name);
    }

    // Clicks into a field of the window, replaces its text by typing and
    // leaves it with Tab.
    void TypeInto(const char* field, const QString& text)
    {
        QLineEdit* edit = InElectrics(field);
        Activate(m_form->ElectricsForm());
        // The click must give the field focus. Ctrl+A selects its text so the typing replaces it,
        // and Tab leaves the field, which is when a value is taken or refused.
        QTest::mouseClick(edit, Qt::LeftButton);
        EXPECT_TRUE(edit->hasFocus()) << field;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    // The figure in the table's row labelled label, for loop (from 1).
    QString Figure(const QString& label, int loop = 1) const
    {
        // Column 0 holds the row labels, so loop n's figure is in column n. A missing cell gives
        // an empty string, and a missing row records a failure and returns an empty string too.
        const auto* table = InElectrics<QTableWidget>("Figures1");
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0) && table->item(row, 0)->text() == label)
                return table->item(row, loop) ? table->item(row, loop)->text() : QString();
        ADD_FAILURE() << "no row " << label.toStdString();
        return {};
    }

    // The standard key of the platform, pressed where the window's focus is.
    static void Press(QKeySequence::StandardKey key, QWidget* window)
    {
        Activate(window);
        // The first binding the platform gives for the standard key, and the first combination of
        // that sequence.
        const QKeyCombination combination = QKeySequence::keyBindings(key).constFirst()[0];
        // Sent to the focused widget, so a line edit still holding typed text handles Undo itself
        // before the window does.
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }

    QString Verdicts() const { return InElectrics<QLabel>("Verdicts1")->text(); }
    QString Notes() const { return InElectrics<QLabel>("Notes1")->text(); }

    // Reads the design's inputs from the main window's settings.
    const ElectricsSettings& Inputs() const { return m_form->Settings().Electrics; }
    QString TemporaryPath(const char* name) const { return m_directory.filePath(QString::fromLatin1(name)); }
};

TEST_F(ElectricsWindowTest, OpensFromTheViewMenuOfTheMainWindowAndOfTheMapAsOneWindow)
{
    ElectricsWindow* window = OpenElectrics();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Loop electrics"));
    EXPECT_EQ(InElectrics("CrossSectionEdit1")->text(), QStringLiteral("1.5"));
    // Closing and then triggering the map's action must bring back the same window object, not a
    // second one.
    window->close();

    FindInWindow<QAction>(m_form.get(), "FieldMap1")->trigger();
    ASSERT_NE(m_form->FieldMapForm(), nullptr);
    QAction* fromMap = FindInWindow<QAction>(m_form->FieldMapForm(), "LoopElectrics1");
    EXPECT_EQ(fromMap->text(), QStringLiteral("Loop &electrics"));
    fromMap->trigger();
    EXPECT_EQ(m_form->ElectricsForm(), window);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ElectricsWindowTest, EveryTextOfItsSectionReachesTheWindow)
{
    // A language in which each text of the section is its own key and "!".
    std::string file = "[LANGUAGE]\nlanguagename=Marked\n[ELECTRICSFORM]\n";
    // Each key maps to its own name, its argument placeholders and "!". For example, a key with
    // one argument of kind k becomes "key=key %k!", so the format the program expects stays valid.
    for (const ElectricsFormTextKey& key : ElectricsFormTextKeys()) {
        file += std::string(key.Key) + "=" + std::string(key.Key);
        for (const char kind : key.Arguments) file += std::string(" %") + kind;
        file += "!\n";
    }
    // The language file is written before Open so that the window built next reads it.
    WriteLanguage("Marked.lng", file);
    Open();
    // Two loops, so loop 2's controls are enabled and their texts appear.
    Control<QCheckBox>("CheckBox1")->click();
    ElectricsWindow* window = OpenElectrics();
    ASSERT_NE(window, nullptr);
    // Loop 2 driven by voltage: both kinds' captions are shown.
    auto* amplifier = InElectrics<QComboBox>("Amplifier2");
    amplifier->setFocus(Qt::TabFocusReason);
    QTest::keyClick(amplifier, Qt::Key_Down);

    // Gathers every text the window shows: title, menu entry, labels, group titles, combo items,
    // menus and their actions.
    QStringList shown{window->windowTitle(), FindInWindow<QAction>(m_form.get(), "LoopElectrics1")->text()};
    for (const QLabel* label : window->findChildren<QLabel*>()) shown << label->text();
    for (const QGroupBox* box : window->findChildren<QGroupBox*>()) shown << box->title();
    for (const QComboBox* combo : window->findChildren<QComboBox*>())
        for (int item = 0; item < combo->count(); ++item) shown << combo->itemText(item);
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        shown << menu->title();
        for (const QAction* action : menu->actions()) shown << action->text();
    }
    // The messages and the export's dialog show the rest.
    const std::set<std::string_view> elsewhere = {
        "outofrange", "pdffilter", "electricsfile", "cannotsave", "printfailed"};
    for (const ElectricsFormTextKey& key : ElectricsFormTextKeys()) {
        if (elsewhere.count(key.Key)) continue;
        const QString marked = QString::fromLatin1(key.Key.data(), static_cast<qsizetype>(key.Key.size()));
        const bool found = std::any_of(shown.begin(), shown.end(), [&](const QString& text) {
            // A marked text is the key followed by "!", or by a space when arguments come next.
            return text.startsWith(marked + u'!') || text.startsWith(marked + u' ');
        });
        EXPECT_TRUE(found) << key.Key << " reaches nothing";
    }
    // The export dialog is cancelled, so only its filter and suggested name are recorded and no
    // file is written.
    m_dialogs.ExportFile = std::nullopt;
    InElectrics<QAction>("ExportPdf1")->trigger();
    EXPECT_EQ(m_dialogs.ExportFilter, QStringLiteral("pdffilter!"));
    // The untitled design's name fills the placeholder of electricsfile, and then the extension is
    // added.
    EXPECT_EQ(m_dialogs.Suggested.back(), QStringLiteral("electricsfile Untitled!.pdf"));
}

TEST_F(ElectricsWindowTest, AFieldLeftWithANewValueChangesTheDesign)
{
    OpenElectrics();
    ASSERT_FALSE(m_form->DesignModified());
    // The drop from 0.736 to 0.533 Ω fits the loop's share of about 0.51 Ω being scaled by 1.5/2.5
    // to about 0.30 Ω, while the feed's 0.23 Ω stays the same.
    EXPECT_EQ(Figure(QStringLiteral("DC resistance, loop and feed (\u03a9)")), QStringLiteral("0.736"));
    TypeInto("CrossSectionEdit1", QStringLiteral("2.50"));
    // Loop and feed were both 1.5 mm²: only the loop's part gets thinner.
    EXPECT_EQ(Figure(QStringLiteral("DC resistance, loop and feed (\u03a9)")), QStringLiteral("0.533"));
    // "2.50" is shown back as "2.5", the value the design now holds.
    EXPECT_EQ(InElectrics("CrossSectionEdit1")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(Inputs().Loops[0].Wire.CrossSectionMm2, 2.5);
    EXPECT_EQ(m_form->ElectricsForm()->Model().Electrics, Inputs());
    EXPECT_TRUE(m_form->DesignModified());
    EXPECT_TRUE(m_form->isWindowModified());
    EXPECT_TRUE(Messages().empty());

    // The level is a field shared by both loops, stored in LevelMaPerM.
    TypeInto("LevelEdit", QStringLiteral("100"));
    EXPECT_EQ(Inputs().LevelMaPerM, 100.0);
}

TEST_F(ElectricsWindowTest, AValueOutsideItsRangeIsRefusedAndTheOldTextComesBack)
{
    Open();
    Control<QCheckBox>("CheckBox1")->click(); // loop 2's column in use
    OpenElectrics();
    const ElectricsSettings before = Inputs();
    const bool modifiedBefore = m_form->DesignModified();
    struct Case {
        const char* Field;
        const char* Typed;
        const char* Kept;
        const char* Message;
    };
    // Each case gives the field, the text typed, the text that must stay, and the one message. The
    // loop 2 fields are enabled only because CheckBox1 was clicked.
    const Case cases[] = {
        {"CrossSectionEdit1", "0.05", "1.5", "The value must be from 0.1 to 100; the field keeps its last value."},
        {"TemperatureEdit1", "151", "20", "The value must be from -40 to 150; the field keeps its last value."},
        {"LossAt5kHzEdit2", "40.5", "0", "The value must be from 0 to 40; the field keeps its last value."},
        {"AmplifierVoltageEdit2", "0", "24", "The value must be from 0.1 to 1000; the field keeps its last value."},
        {"LevelEdit", "4001", "400", "The value must be from 10 to 4000; the field keeps its last value."},
        {"FeedLengthEdit1", "1-0", "10", "'1-0' is not a valid number."},
    };
    for (const Case& test : cases) {
        Messages().clear();
        TypeInto(test.Field, QString::fromLatin1(test.Typed));
        ASSERT_EQ(Messages().size(), 1u) << test.Field;
        EXPECT_EQ(Messages().back().Text, QString::fromLatin1(test.Message)) << test.Field;
        EXPECT_EQ(InElectrics(test.Field)->text(), QString::fromLatin1(test.Kept)) << test.Field;
        // Focus stays in the refused field, so the user can correct it at once.
        EXPECT_TRUE(InElectrics(test.Field)->hasFocus()) << test.Field;
    }
    // None of the refused values reached the design, and the changed state is as it was.
    EXPECT_EQ(Inputs(), before);
    EXPECT_EQ(m_form->DesignModified(), modifiedBefore);
}

TEST_F(ElectricsWindowTest, TheKindsChooseTheFieldsAndTheirCaptions)
{
    OpenElectrics();
    auto* conductor = InElectrics<QComboBox>("Conductor1");
    EXPECT_TRUE(InElectrics("CrossSectionEdit1")->isEnabled());
    EXPECT_FALSE(InElectrics("TapeWidthEdit1")->isEnabled());
    conductor->setFocus(Qt::TabFocusReason);
    // Down moves the conductor to FlatTape. That disables the cross-section field and enables the
    // tape's width and thickness.
    QTest::keyClick(conductor, Qt::Key_Down);
    EXPECT_EQ(Inputs().Loops[0].Wire.Kind, ConductorKind::FlatTape);
    EXPECT_FALSE(InElectrics("CrossSectionEdit1")->isEnabled());
    EXPECT_TRUE(InElectrics("TapeWidthEdit1")->isEnabled());
    EXPECT_TRUE(InElectrics("TapeThicknessEdit1")->isEnabled());
    EXPECT_TRUE(m_form->DesignModified());

    EXPECT_EQ(InElectrics<QLabel>("AmplifierVoltageLabel1")->text(), QStringLiteral("Compliance voltage:"));
    auto* amplifier = InElectrics<QComboBox>("Amplifier1");
    amplifier->setFocus(Qt::TabFocusReason);
    // Down switches loop 1 to VoltageDrive, and the captions of the voltage and current fields
    // change with it.
    QTest::keyClick(amplifier, Qt::Key_Down);
    EXPECT_EQ(Inputs().Loops[0].Channel.Kind, AmplifierKind::VoltageDrive);
    EXPECT_EQ(InElectrics<QLabel>("AmplifierVoltageLabel1")->text(), QStringLiteral("Rated voltage:"));
    EXPECT_EQ(InElectrics<QLabel>("AmplifierCurrentLabel1")->text(), QStringLiteral("Maximum current:"));
}

TEST_F(ElectricsWindowTest, LoopTwosColumnIsInUseOnlyWithTwoLoops)
{
    OpenElectrics();
    auto* column = InElectrics<QGroupBox>("LoopBox2");
    EXPECT_FALSE(column->isEnabled());
    // The main window is activated so that the click lands on its check box. The column is enabled
    // and disabled again as the loop count changes.
    Activate(m_form.get());
    Control<QCheckBox>("CheckBox1")->click();
    EXPECT_TRUE(column->isEnabled());
    Control<QCheckBox>("CheckBox1")->click();
    EXPECT_FALSE(column->isEnabled());
}

TEST_F(ElectricsWindowTest, FollowsWhatIsTypedInTheMainWindowAndANewDesign)
{
    OpenElectrics();
    Activate(m_form.get());
    QLineEdit* current = Control("Edit1");
    current->setFocus(Qt::TabFocusReason);
    // selectAll and typing "3" replace the current, and the electrics model follows while the
    // field still has focus.
    current->selectAll();
    QTest::keyClicks(current, QStringLiteral("3"));
    EXPECT_EQ(m_form->ElectricsForm()->Model().Loops[0].Current, 3.0);
    // Two windings: four times the loop's inductance (the feed's stays),
    // before the field is left.
    const double oneWinding = Figure(QStringLiteral("Inductance (\u00b5H)")).toDouble();
    QLineEdit* windings = Control("Edit3");
    windings->setFocus(Qt::TabFocusReason);
    windings->selectAll();
    QTest::keyClicks(windings, QStringLiteral("2"));
    const double twoWindings = Figure(QStringLiteral("Inductance (\u00b5H)")).toDouble();
    // Worked: if one winding gives L+F (loop plus feed), two windings give 4L+F. That is below
    // four times L+F, and above 3.5 times it whenever F is less than L/5.
    EXPECT_GT(twoWindings, 3.5 * oneWinding);
    EXPECT_LT(twoWindings, 4.0 * oneWinding);

    TypeInto("TemperatureEdit1", QStringLiteral("60"));
    // Discard answers the question raised by the electrics edit. The new design then resets the
    // window's fields and model to default ElectricsSettings.
    m_messages.Answers = {MessageService::Answer::Discard};
    FindInWindow<QAction>(m_form.get(), "Nieuw1")->trigger();
    EXPECT_EQ(InElectrics("TemperatureEdit1")->text(), QStringLiteral("20"));
    EXPECT_EQ(m_form->ElectricsForm()->Model().Electrics, ElectricsSettings{});
}

TEST_F(ElectricsWindowTest, VerdictsNotesAndPlotFollowTheFigures)
{
    OpenElectrics();
    // With the default single loop, "meets" appears once.
    EXPECT_EQ(Verdicts().count(QStringLiteral("meets")), 1) << Verdicts().toStdString();
    const QImage plot = InElectrics<QWidget>("Plot1")->grab().toImage();
    const QColor loopColour = LoopCurveColour(0);
    int curvePixels = 0;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x) curvePixels += plot.pixelColor(x, y) == loopColour ? 1 : 0;
    EXPECT_GT(curvePixels, plot.width() / 2);

    // A voltage drive of 5 V cannot push the design current at 5 kHz.
    auto* amplifier = InElectrics<QComboBox>("Amplifier1");
    amplifier->setFocus(Qt::TabFocusReason);
    // Down switches loop 1 to voltage drive, which makes the voltage field the limit at 5 V.
    QTest::keyClick(amplifier, Qt::Key_Down);
    TypeInto("AmplifierVoltageEdit1", QStringLiteral("5"));
    EXPECT_TRUE(Verdicts().contains(QStringLiteral("Loop 1 does not meet"))) << Verdicts().toStdString();

    // No current, no field: a note instead of a verdict.
    Activate(m_form.get());
    QLineEdit* current = Control("Edit1");
    current->setFocus(Qt::TabFocusReason);
    current->selectAll();
    QTest::keyClicks(current, QStringLiteral("0"));
    EXPECT_TRUE(Verdicts().isEmpty()) << Verdicts().toStdString();
    EXPECT_TRUE(Notes().contains(QStringLiteral("there is no field"))) << Notes().toStdString();
}

TEST_F(ElectricsWindowTest, ItsInputsAreSavedWithTheDesignAndShownWhenItOpens)
{
    OpenElectrics();
    TypeInto("LossAt5kHzEdit1", QStringLiteral("6"));
    TypeInto("CrossSectionEdit1", QStringLiteral("2.5"));
    m_dialogs.SaveDesign = TemporaryPath("hall.ferrano");
    FindInWindow<QAction>(m_form.get(), "SaveAs1")->trigger();
    // The save has cleared the changed state, so New asks nothing and shows the default 1.5.
    ASSERT_FALSE(m_form->DesignModified());
    FindInWindow<QAction>(m_form.get(), "Nieuw1")->trigger();
    EXPECT_EQ(InElectrics("CrossSectionEdit1")->text(), QStringLiteral("1.5"));

    m_dialogs.OpenDesign = TemporaryPath("hall.ferrano");
    FindInWindow<QAction>(m_form.get(), "Open1")->trigger();
    EXPECT_EQ(InElectrics("CrossSectionEdit1")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(InElectrics("LossAt5kHzEdit1")->text(), QStringLiteral("6"));
    // An opened design counts as unchanged even after its values are loaded into the electrics
    // fields.
    EXPECT_FALSE(m_form->DesignModified());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ElectricsWindowTest, ExportWritesAPdfAndAFailedSaveKeepsTheOldFile)
{
    OpenElectrics();
    // Given without an extension, the name is written as room.pdf.
    m_dialogs.ExportFile = TemporaryPath("room");
    InElectrics<QAction>("ExportPdf1")->trigger();
    EXPECT_EQ(m_dialogs.Suggested.back(), QStringLiteral("Untitled electrics.pdf"));
    QFile pdf(TemporaryPath("room.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    EXPECT_TRUE(Messages().empty());

    m_dialogs.PrintFile = TemporaryPath("printed.pdf");
    InElectrics<QAction>("Print1")->trigger();
    // Printing goes to a PDF file and uses the window's title, and the output is more than 1000
    // bytes.
    EXPECT_EQ(m_dialogs.PrintedTitle, QStringLiteral("Loop electrics"));
    EXPECT_GT(QFile(TemporaryPath("printed.pdf")).size(), 1000);
    EXPECT_TRUE(Messages().empty());

    const QString path = TemporaryPath("old.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old export");
    }
    m_dialogs.ExportFile = path;
    {
        // A 1 KiB cap makes the export fail partway through. The existing file must then still
        // hold its old text.
        const FileSizeLimit limit(1024);
        if (!limit.Active()) GTEST_SKIP() << "the file-size limit cannot be set here";
        InElectrics<QAction>("ExportPdf1")->trigger();
    }
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back().Type, Message::Kind::Error);
    // The message names the path after "Cannot save the file " and is followed by the reason after
    // a colon.
    EXPECT_TRUE(Messages().back().Text.startsWith(QStringLiteral("Cannot save the file ") + path + u':'))
        << Messages().back().Text.toStdString();
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old export"));
}

// Each input is a step of the design's one history, named for the field
// and its loop; Ctrl+Z and the redo key work from the window's fields.
TEST_F(ElectricsWindowTest, ItsEditMenuUndoesEachInputAsAStepNamedForItAndItsLoop)
{
    Open();
    Control<QCheckBox>("CheckBox1")->click(); // loop 2's column in use
    ElectricsWindow* window = OpenElectrics();
    ASSERT_NE(window, nullptr);
    // The Edit menu has two entries, Undo first and Redo second, and their texts name the next
    // step.
    auto* edit = FindInWindow<QMenu>(window, "EditMenu1");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->title(), QStringLiteral("&Edit"));
    ASSERT_EQ(edit->actions().size(), 2);
    const auto undoText = [&] { return edit->actions().at(0)->text(); };
    const auto redoText = [&] { return edit->actions().at(1)->text(); };

    struct Case {
        const char* Field;
        const char* Typed;
        const char* Step;
    };
    const Case cases[] = {
        {"CrossSectionEdit1", "2.5", "change cross-section of loop 1"},
        {"FeedLengthEdit2", "25", "change feed cable length of loop 2"},
        {"LossAt1kHzEdit2", "2", "change metal loss at 1\u00a0kHz of loop 2"},
        {"AmplifierVoltageEdit1", "48", "change amplifier voltage of loop 1"},
        {"StandingHeightEdit", "1.6", "change standing listening height"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Field);
        const ElectricsSettings before = Inputs();
        const QString shownBefore = InElectrics(test.Field)->text();
        TypeInto(test.Field, QString::fromLatin1(test.Typed));
        const ElectricsSettings after = Inputs();
        ASSERT_NE(after, before);
        const QString step = QString::fromUtf8(test.Step);
        EXPECT_EQ(undoText(), QStringLiteral("&Undo ") + step);
        // Undo must restore the design, the window's model and the field's text; Redo must then
        // bring back the typed value.
        Press(QKeySequence::Undo, window);
        EXPECT_EQ(Inputs(), before);
        EXPECT_EQ(window->Model().Electrics, before);
        EXPECT_EQ(InElectrics(test.Field)->text(), shownBefore);
        EXPECT_EQ(redoText(), QStringLiteral("&Redo ") + step);
        Press(QKeySequence::Redo, window);
        EXPECT_EQ(Inputs(), after);
    }

    // Changing a combo box is a step of the same history, named for the control and its loop.
    auto* conductor = InElectrics<QComboBox>("Conductor2");
    conductor->setFocus(Qt::TabFocusReason);
    QTest::keyClick(conductor, Qt::Key_Down);
    EXPECT_EQ(undoText(), QStringLiteral("&Undo change conductor of loop 2"));

    // With text typed and not taken, the keys undo the typing only.
    const ElectricsSettings before = Inputs();
    QLineEdit* temperature = InElectrics("TemperatureEdit1");
    QTest::mouseClick(temperature, Qt::LeftButton);
    // The "5" is typed but not taken, so Undo goes to the focused line edit. It removes the typing
    // and shows "20" again without a step in the design's history.
    QTest::keyClicks(temperature, QStringLiteral("5"));
    Press(QKeySequence::Undo, window);
    EXPECT_EQ(temperature->text(), QStringLiteral("20"));
    EXPECT_EQ(Inputs(), before);
}

// Every export and print shows the design as it stands: a field of the
// main window still being typed in (the window switched without leaving
// it) is taken first.
TEST_F(ElectricsWindowTest, ExportsAndPrintsTakeAFieldStillBeingTypedInTheMainWindow)
{
    ElectricsWindow* electrics = OpenElectrics();
    ASSERT_NE(electrics, nullptr);
    FindInWindow<QAction>(m_form.get(), "FieldMap1")->trigger();
    FieldMapWindow* map = m_form->FieldMapForm();
    ASSERT_NE(map, nullptr);
    m_dialogs.ExportFile = TemporaryPath("export");
    m_dialogs.PrintFile = TemporaryPath("printed.pdf");

    struct Case {
        const char* Name;
        QMainWindow* Window;
        const char* Action;
        std::function<std::string()> Shown; // the reserved-for text the window's output is drawn from
    };
    // Reads the "Reserved for: " line of the page's title block. mid(14) skips those 14
    // characters, and "(none)" keeps a missing line from matching.
    const auto electricsTitle = [electrics] {
        for (const QString& line : electrics->PageContent().TitleBlock)
            if (line.startsWith(QStringLiteral("Reserved for: "))) return line.mid(14).toStdString();
        return std::string("(none)");
    };
    const auto mapModel = [map] { return map->Model().ReservedFor; };
    const Case cases[] = {
        {"electrics PDF", electrics, "ExportPdf1", electricsTitle},
        {"electrics print", electrics, "Print1", electricsTitle},
        {"map PDF", map, "ExportPdf1", mapModel},
        {"map PNG", map, "ExportPng1", mapModel},
        {"map print", map, "Print1", mapModel},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // Each case types a different client, so a value left over from the case before cannot
        // pass.
        const QString client = QStringLiteral("Client of the ") + QString::fromLatin1(test.Name);
        Activate(m_form.get());
        QLineEdit* reserved = Control("Edit6");
        QTest::mouseClick(reserved, Qt::LeftButton);
        // The text is typed with no Tab, so the field is still being edited when the other window
        // is activated.
        QTest::keyClick(reserved, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(reserved, client);
        Activate(test.Window);
        FindInWindow<QAction>(test.Window, test.Action)->trigger();
        // The action must first have put the typed text into the design, and then drawn its output
        // from it.
        EXPECT_EQ(m_form->Settings().ReservedFor, client.toStdString());
        EXPECT_EQ(test.Shown(), client.toStdString());
        EXPECT_TRUE(Messages().empty());
    }
}

// A rating is entered as RMS or as peak, said beside the field; the design
// keeps RMS, and the choice changes no design.
TEST_F(ElectricsWindowTest, ARatingIsEnteredAsRmsOrAsPeak)
{
    OpenElectrics();
    auto* currentForm = InElectrics<QComboBox>("AmplifierCurrentForm1");
    auto* voltageForm = InElectrics<QComboBox>("AmplifierVoltageForm1");
    EXPECT_EQ(currentForm->currentText(), QStringLiteral("RMS"));
    EXPECT_EQ(voltageForm->itemText(1), QStringLiteral("peak"));
    EXPECT_FALSE(currentForm->toolTip().isEmpty());

    // 24 V RMS shown as its peak, to 6 digits; left as shown, the design
    // keeps its value; back to RMS, the same text as before.
    voltageForm->setFocus(Qt::TabFocusReason);
    // Worked: 24 V RMS times √2 is 33.94113, shown to six digits as 33.9411.
    QTest::keyClick(voltageForm, Qt::Key_Down);
    EXPECT_EQ(InElectrics("AmplifierVoltageEdit1")->text(), QStringLiteral("33.9411"));
    // Typing the shown text back is no change. The design keeps 24 V and stays unchanged, although
    // 33.9411/√2 is not exactly 24.
    TypeInto("AmplifierVoltageEdit1", QStringLiteral("33.9411"));
    EXPECT_EQ(Inputs().Loops[0].Channel.VoltageV, 24.0);
    EXPECT_FALSE(m_form->DesignModified());
    voltageForm->setFocus(Qt::TabFocusReason);
    QTest::keyClick(voltageForm, Qt::Key_Up);
    EXPECT_EQ(InElectrics("AmplifierVoltageEdit1")->text(), QStringLiteral("24"));

    struct Case {
        const char* Typed; // as peak
        double Rms;
    };
    const Case cases[] = {
        {"14.142135623731", 10.0},
        {"1", 1.0 / std::numbers::sqrt2},
        // The top of the range as peak, also as a peak is shown (rounded
        // up): RMS at most the range's top.
        {"282.842712474619", AmplifierCurrentRange.Maximum},
        {"282.843", AmplifierCurrentRange.Maximum},
    };
    currentForm->setFocus(Qt::TabFocusReason);
    // Down switches the current field to peak entry for the cases that follow.
    QTest::keyClick(currentForm, Qt::Key_Down);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Typed);
        TypeInto("AmplifierCurrentEdit1", QString::fromLatin1(test.Typed));
        EXPECT_NEAR(Inputs().Loops[0].Channel.CurrentA, test.Rms, 1e-13 * test.Rms);
        EXPECT_TRUE(AmplifierCurrentRange.Holds(Inputs().Loops[0].Channel.CurrentA));
        EXPECT_EQ(InElectrics("AmplifierCurrentEdit1")->text(), QString::fromLatin1(test.Typed));
    }
    // Refused against the peak's limits, said in peak.
    Messages().clear();
    TypeInto("AmplifierCurrentEdit1", QStringLiteral("283"));
    ASSERT_EQ(Messages().size(), 1u);
    // The limits are given in peak: 0.01 A and 200 A RMS times √2, rounded inward to four digits,
    // 0.01415 and 282.8. Typed as peak, 283 is about 200.1 A RMS, above the top.
    EXPECT_EQ(Messages().back().Text,
              QStringLiteral("The value must be from 0.01415 to 282.8; the field keeps its last value."));
}

} // namespace
} // namespace ferrano::test
