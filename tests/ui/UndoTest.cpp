// Undo and redo of the design: each change of the model one step, named in
// the Edit menu, taken back and given again through the keys or the menu,
// in the main window and the map window alike.

#include "UiTestSupport.h"

#include "ui/ElectricsWindow.h"
#include "ui/FieldMapWindow.h"
#include "ui/UndoHistory.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>

#include <functional>

namespace ferrano::test {
namespace {

using Answer = MessageService::Answer;

class Undo : public MainWindowTest {
public:
    // For the table's rows as well.
    using MainWindowTest::Control;
    using MainWindowTest::m_form;
    using MainWindowTest::m_messages;
    using MainWindowTest::WhenModal;

    QAction* Action(const char* name) const { return Control<QAction>(name); }
    QCheckBox* Box(const char* name) const { return Control<QCheckBox>(name); }
    QTabBar* Tabs() const { return Control<QWidget>("TabControl1")->findChild<QTabBar*>(); }
    QString UndoText() const { return Action("UndoStep1")->text(); }
    QString RedoText() const { return Action("RedoStep1")->text(); }

    // Clicks into a field, types over its text and, unless told, leaves it
    // with Tab.
    void Type(const char* field, const QString& text, bool leave = true)
    {
        QLineEdit* edit = Control(field);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        if (leave) QTest::keyClick(edit, Qt::Key_Tab);
    }

    // The standard key of the platform, pressed where the focus is.
    static void Press(QKeySequence::StandardKey key, QWidget* window)
    {
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        const QKeyCombination combination = QKeySequence::keyBindings(key).constFirst()[0];
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }

    // A click on the box's label, as the user clicks it.
    void Click(const char* box) const
    {
        QCheckBox* option = Box(box);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    }

    // What the window shows of the design.
    QStringList Shown() const
    {
        QStringList shown{QString::number(Tabs()->count())};
        for (int i = 1; i <= 14; ++i) shown << Control(QStringLiteral("Edit%1").arg(i).toLatin1().constData())->text();
        for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
            shown << QString::number(Box(box)->isChecked());
        return shown;
    }

    void SecondLoopTab()
    {
        if (!Box("CheckBox1")->isChecked()) Click("CheckBox1");
        QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(1).center());
    }
};

// One change of each kind, made as the user makes it, is one step that
// names it; undo puts the model and the window back, redo gives it again.
struct StepCase {
    const char* name;
    std::function<void(Undo&)> setUp; // not part of the step
    std::function<void(Undo&)> change;
    const char* undoText;
};

class EachStep : public Undo, public testing::WithParamInterface<StepCase> {};

TEST_P(EachStep, IsUndoneAndRedoneByName)
{
    Open();
    if (GetParam().setUp) GetParam().setUp(*this);
    const CalcSettings before = m_form->Settings();
    const QStringList shownBefore = Shown();
    GetParam().change(*this);
    const CalcSettings after = m_form->Settings();
    ASSERT_NE(after, before) << "the change changed nothing";
    EXPECT_EQ(UndoText(), QString::fromUtf8(GetParam().undoText));
    EXPECT_FALSE(Action("RedoStep1")->isEnabled());

    Press(QKeySequence::Undo, m_form.get());
    EXPECT_EQ(m_form->Settings(), before);
    EXPECT_EQ(Shown(), shownBefore);
    EXPECT_EQ(RedoText(),
              QString::fromUtf8(GetParam().undoText).replace(QStringLiteral("&Undo"), QStringLiteral("&Redo")));

    Press(QKeySequence::Redo, m_form.get());
    EXPECT_EQ(m_form->Settings(), after);
    EXPECT_EQ(UndoText(), QString::fromUtf8(GetParam().undoText));
    for (const Message& message : Messages())
        EXPECT_NE(message.Type, Message::Kind::Error) << message.Text.toStdString();
}

const StepCase StepCases[] = {
    {"Current", {}, [](Undo& t) { t.Type("Edit1", QStringLiteral("2.5")); }, "&Undo change current of loop 1"},
    {"HeightOfLoop2", [](Undo& t) { t.SecondLoopTab(); }, [](Undo& t) { t.Type("Edit2", QStringLiteral("1.6")); },
     "&Undo change measure height of loop 2"},
    {"AngularPointCount",
     {},
     [](Undo& t) { t.Type("Edit4", QStringLiteral("7")); },
     "&Undo change number of angular points of loop 1"},
    {"Date", {}, [](Undo& t) { t.Type("Edit5", QStringLiteral("1 May")); }, "&Undo change date"},
    {"ResultsX", {}, [](Undo& t) { t.Type("Edit11", QStringLiteral("5")); }, "&Undo change number of results X"},
    {"LoopCount", {}, [](Undo& t) { t.Click("CheckBox1"); }, "&Undo change number of loops"},
    {"OptionBox", {}, [](Undo& t) { t.Click("CheckBox3"); }, "&Undo change field intensity in mA/m"},
    {"CopyLoop1",
     [](Undo& t) {
         t.Type("Edit1", QStringLiteral("3"));
         t.SecondLoopTab();
     },
     [](Undo& t) { QTest::mouseClick(t.Control<QPushButton>("Button6"), Qt::LeftButton); }, "&Undo copy loop 1"},
    {"Coordinates",
     {},
     [](Undo& t) {
         t.WhenModal([](QWidget* dialog) {
             auto* first = dialog->findChildren<QLineEdit*>().constFirst();
             QTest::mouseClick(first, Qt::LeftButton);
             QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(first, QStringLiteral("0.5"));
             QTest::mouseClick(FindInWindow<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
         });
         QTest::mouseClick(t.Control<QPushButton>("Button4"), Qt::LeftButton);
     },
     "&Undo change co-ordinates of loop 1"},
    {"New", [](Undo& t) { t.Type("Edit6", QStringLiteral("Chapel")); },
     [](Undo& t) {
         t.m_messages.Answers = {Answer::Discard};
         t.Action("Nieuw1")->trigger();
     },
     "&Undo new design"},
    {"Electrics",
     {},
     [](Undo& t) {
         t.Action("LoopElectrics1")->trigger();
         QWidget* window = t.m_form->ElectricsForm();
         window->move(t.m_form->frameGeometry().right() + 20, t.m_form->y());
         QApplication::setActiveWindow(window);
         ASSERT_TRUE(QTest::qWaitForWindowActive(window));
         auto* field = FindInWindow<QLineEdit>(window, "CrossSectionEdit1");
         QTest::mouseClick(field, Qt::LeftButton);
         QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(field, QStringLiteral("2.5"));
         QTest::keyClick(field, Qt::Key_Tab);
         QApplication::setActiveWindow(t.m_form.get());
         ASSERT_TRUE(QTest::qWaitForWindowActive(t.m_form.get()));
     },
     "&Undo change cross-section of loop 1"},
};

INSTANTIATE_TEST_SUITE_P(Undo, EachStep, testing::ValuesIn(StepCases),
                         [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(Undo, NothingToUndoOrRedoDisablesTheItems)
{
    Open();
    EXPECT_FALSE(Action("UndoStep1")->isEnabled());
    EXPECT_FALSE(Action("RedoStep1")->isEnabled());
    EXPECT_EQ(UndoText(), "&Undo");
    EXPECT_EQ(RedoText(), "&Redo");
    // A field left as it was, or with the same value written otherwise, is no step.
    Type("Edit1", Text("Edit1"));
    Type("Edit2", Text("Edit2") + u'0');
    EXPECT_FALSE(Action("UndoStep1")->isEnabled());
    EXPECT_EQ(Control<QMenu>("EditMenu1")->title(), "&Edit");
}

TEST_F(Undo, UndoingBackToTheSavedDesignClearsTheMarker)
{
    MainWindow& form = Open();
    Type("Edit1", QStringLiteral("2"));
    m_dialogs.SaveDesign = m_directory.filePath(QStringLiteral("room.ferrano"));
    Action("SaveAs1")->trigger();
    ASSERT_FALSE(form.isWindowModified());

    Type("Edit2", QStringLiteral("1.5"));
    EXPECT_TRUE(form.isWindowModified());
    Press(QKeySequence::Undo, &form);
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_FALSE(form.DesignModified());
    // Further back is a change again, and so is redoing away from the save.
    Press(QKeySequence::Undo, &form);
    EXPECT_TRUE(form.isWindowModified());
    Press(QKeySequence::Redo, &form);
    EXPECT_FALSE(form.isWindowModified());
    // Ctrl+Y redoes on every desktop, also from a field with nothing typed.
    QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(form.isWindowModified());
}

TEST_F(Undo, OpenStartsAnEmptyHistory)
{
    Open();
    Type("Edit1", QStringLiteral("2"));
    m_dialogs.SaveDesign = m_directory.filePath(QStringLiteral("room.ferrano"));
    Action("SaveAs1")->trigger();
    Type("Edit1", QStringLiteral("3"));
    ASSERT_TRUE(Action("UndoStep1")->isEnabled());

    m_messages.Answers = {Answer::Discard};
    m_dialogs.OpenDesign = m_directory.filePath(QStringLiteral("room.ferrano"));
    Action("Open1")->trigger();
    EXPECT_EQ(Text("Edit1"), "2");
    EXPECT_FALSE(Action("UndoStep1")->isEnabled());
    EXPECT_FALSE(Action("RedoStep1")->isEnabled());
    Press(QKeySequence::Undo, m_form.get());
    EXPECT_EQ(Text("Edit1"), "2");
}

// Text typed and not yet left: the undo key takes back the typing, as in
// any text field, and leaves the design alone; the menu's Undo takes the
// text in first, as every command does, and undoes that step.
TEST_F(Undo, TypedTextIsTheFieldsOwnUntilTakenIn)
{
    MainWindow& form = Open();
    Type("Edit1", QStringLiteral("2"));
    Type("Edit1", QStringLiteral("3"), false);
    Press(QKeySequence::Undo, &form);
    EXPECT_EQ(Text("Edit1"), "2");
    EXPECT_EQ(form.Settings().Loops[0].Current, 2.0);
    EXPECT_FALSE(Action("RedoStep1")->isEnabled());

    Type("Edit1", QStringLiteral("4"), false);
    Action("UndoStep1")->trigger();
    EXPECT_EQ(Text("Edit1"), "2");
    EXPECT_EQ(form.Settings().Loops[0].Current, 2.0);
    EXPECT_EQ(RedoText(), "&Redo change current of loop 1");

    // Nothing typed: the key reaches the design.
    Press(QKeySequence::Undo, &form);
    EXPECT_EQ(Text("Edit1"), "1");
    EXPECT_EQ(form.Settings().Loops[0].Current, 1.0);
}

TEST_F(Undo, TheMapWindowUndoesTheSameHistoryAndTheOtherWindowsFollow)
{
    MainWindow& form = Open();
    Action("FieldMap1")->trigger();
    Action("LoopElectrics1")->trigger();
    FieldMapWindow* map = form.FieldMapForm();
    ASSERT_NE(map, nullptr);
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Type("Edit1", QStringLiteral("2.5"));
    ASSERT_EQ(map->Model().Loops[0].Current, 2.5);

    auto* mapEdit = FindInWindow<QMenu>(map, "EditMenu1");
    ASSERT_NE(mapEdit, nullptr);
    EXPECT_EQ(mapEdit->title(), "&Edit");
    // Undo and Redo first; the map's own edits of the design follow them.
    ASSERT_GE(mapEdit->actions().size(), 2);
    EXPECT_EQ(mapEdit->actions().at(0)->text(), "&Undo change current of loop 1");
    EXPECT_EQ(mapEdit->actions().at(1)->objectName(), QStringLiteral("RedoStep1"));

    QApplication::setActiveWindow(map);
    ASSERT_TRUE(QTest::qWaitForWindowActive(map));
    Press(QKeySequence::Undo, map);
    EXPECT_EQ(form.Settings().Loops[0].Current, 1.0);
    EXPECT_EQ(Text("Edit1"), "1");
    EXPECT_EQ(map->Model(), form.Settings());
    EXPECT_EQ(form.ElectricsForm()->Model(), form.Settings());
    EXPECT_EQ(mapEdit->actions().at(1)->text(), "&Redo change current of loop 1");
    Press(QKeySequence::Redo, map);
    EXPECT_EQ(map->Model().Loops[0].Current, 2.5);
}

// Whatever the desktop binds to Redo, Ctrl+Y comes first, as the menu
// shows it, and the desktop's keys redo as well.
TEST(RedoKeys, CtrlYFirstThenTheDesktopsOwnEachOnce)
{
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    const QKeySequence ctrlShiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    const std::pair<QList<QKeySequence>, QList<QKeySequence>> rows[] = {
        {{ctrlShiftZ}, {ctrlY, ctrlShiftZ}},        // a desktop that binds only Ctrl+Shift+Z
        {{ctrlShiftZ, ctrlY}, {ctrlY, ctrlShiftZ}}, // both, its own first
        {{ctrlY, ctrlShiftZ}, {ctrlY, ctrlShiftZ}}, // both, Ctrl+Y first
        {{}, {ctrlY}},                              // none
    };
    for (const auto& [desktop, expected] : rows)
        EXPECT_EQ(RedoShortcuts(desktop), expected) << QKeySequence::listToString(desktop).toStdString();
}

// The menu shows Ctrl+Y for Redo, and Ctrl+Y and Ctrl+Shift+Z both redo,
// whatever the desktop binds to Redo, in the main window and in the map
// window, whose Edit menu holds the same items.
TEST_F(Undo, CtrlYAndCtrlShiftZBothRedoAndTheMenuShowsCtrlY)
{
    MainWindow& form = Open();
    EXPECT_EQ(Action("RedoStep1")->shortcut().toString(QKeySequence::PortableText), "Ctrl+Y");
    Action("FieldMap1")->trigger();
    FieldMapWindow* map = form.FieldMapForm();
    ASSERT_NE(map, nullptr);
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Type("Edit1", QStringLiteral("2.5"));

    const QKeyCombination redoKeys[] = {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z};
    for (QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(map)})
        for (const QKeyCombination key : redoKeys) {
            const std::string where = window->objectName().toStdString() + " "
                                    + QKeySequence(key).toString(QKeySequence::PortableText).toStdString();
            Press(QKeySequence::Undo, window);
            ASSERT_EQ(form.Settings().Loops[0].Current, 1.0) << where;
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key.key(), key.keyboardModifiers());
            EXPECT_EQ(form.Settings().Loops[0].Current, 2.5) << where;
        }
}

} // namespace
} // namespace ferrano::test
