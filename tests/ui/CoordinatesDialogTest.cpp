/*
 * Drives the main window's co-ordinates dialog through its widgets and checks what it stores into
 * the loop settings. Each test opens the dialog with Button4 on the visible tab, acts on it inside
 * a callback handed to WhenModal, and then reads the loop's angular points and the collected
 * messages. RowFields gives the edit fields in screen order, so every row is an X field followed
 * by a Y field. The Edit4 count gives one row more than its value: 40 gives 41 rows and 82 fields,
 * 6 gives 14 fields, and 2 gives 6.
 */
#include "UiTestSupport.h"

#include "ui/CoordinatesDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

namespace ferrano::test {
namespace {

// Builds on MainWindowTest, whose Open must run before any dialog is opened. The helpers read the
// dialog and loop 1 live, so they reflect each change.
class CoordinatesDialogTest : public MainWindowTest {
protected:
    ferrano::CoordinatesDialog* Dialog() const { return m_form->Coordinates(); }

    // findChildren returns fields in creation order, not layout order, so they are sorted by (y,
    // x). Index i is then row i/2+1, X when i is even: fields[9] is row 5 Y, stored as
    // Loop1()[4].Y.
    std::vector<QLineEdit*> RowFields(QWidget* dialog) const
    {
        std::vector<QLineEdit*> fields;
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) fields.push_back(field);
        std::sort(fields.begin(), fields.end(),
                  [](QLineEdit* a, QLineEdit* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
        return fields;
    }

    // Opens the dialog from the visible tab, runs action on it, and expects
    // action to close it.
    void OpenDialog(std::function<void(QWidget*)> action)
    {
        // The action is registered before the click because the click opens the dialog, and the
        // dialog must be acted on while it is open.
        WhenModal(std::move(action));
        QTest::mouseClick(Control<QPushButton>("Button4"), Qt::LeftButton);
        EXPECT_FALSE(Dialog()->isVisible());
    }

    // Returns a reference into the live settings, so a call made after the dialog closes sees what
    // it stored.
    const std::vector<AngularPoint>& Loop1() const { return m_form->Settings().Loops[0].AngularPoints; }
};

TEST_F(CoordinatesDialogTest, ShowsOneRowPerEntryOfTheDefaultLoop)
{
    Open();
    OpenDialog([this](QWidget* dialog) {
        EXPECT_EQ(dialog, Dialog());
        EXPECT_EQ(dialog->windowTitle(), "Co-ordinates of loop 1");
        EXPECT_EQ(FindInWindow<QLabel>(Dialog(), "Label1")->text(), "Fill in all the angular points in meters:");
        EXPECT_EQ(FindInWindow<QPushButton>(Dialog(), "OkButton")->text(), "&OK");
        EXPECT_EQ(FindInWindow<QPushButton>(Dialog(), "CancelButton")->text(), "Cancel");
        EXPECT_EQ(FindInWindow<QPushButton>(Dialog(), "CancelButton")->y(), 170);
        EXPECT_EQ(dialog->width(), 355);
        EXPECT_EQ(dialog->height(), 230);
        EXPECT_EQ(FindInWindow<QPushButton>(Dialog(), "OkButton")->y(), 170);

        const std::vector<QLineEdit*> fields = RowFields(dialog);
        ASSERT_EQ(fields.size(), 10u);
        // The default loop is the closed rectangle (0,0), (0,12), (10,12), (10,0), (0,0): five
        // rows, with the last one repeating the first.
        const char* expected[] = {"0", "0", "0", "12", "10", "12", "10", "0", "0", "0"};
        for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i]->text(), expected[i]) << i;
        // Focus starts on the first X field and runs X1, Y1, X2, ..., OK, Cancel, X1.
        EXPECT_EQ(QApplication::focusWidget(), fields[0]);
        // The expected Tab order holds the nine fields after X1, then OK, then Cancel, and then
        // wraps back to X1. That makes twelve presses, each checked against the focused widget.
        std::vector<QWidget*> order(fields.begin() + 1, fields.end());
        order.insert(order.end(), {FindInWindow<QPushButton>(Dialog(), "OkButton"),
                                   FindInWindow<QPushButton>(Dialog(), "CancelButton"), fields[0]});
        for (std::size_t i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
        }

        QStringList labels;
        // The row captions are the labels left of x = 135. Label1 is the heading above them and is
        // left out, and sorting removes any dependence on child order.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label != FindInWindow<QLabel>(Dialog(), "Label1") && label->x() < 135) labels << label->text();
        labels.sort();
        EXPECT_EQ(labels, QStringList({"Angular point 1:     X:", "Angular point 2:     X:", "Angular point 3:     X:",
                                       "Angular point 4:     X:", "Angular point 5:     X:"}));
        FindInWindow<QPushButton>(Dialog(), "OkButton")->click();
    });
    // No row survives the closing.
    EXPECT_TRUE(Dialog()->findChildren<QLineEdit*>().isEmpty());
    // Only Label1 is left once the dialog closes, so the row labels are removed along with the
    // fields.
    EXPECT_EQ(Dialog()->findChildren<QLabel*>().size(), 1);
}

TEST_F(CoordinatesDialogTest, FortyPointsScrollOnAShortScreen)
{
    Open();
    Control("Edit4")->setText(QStringLiteral("40"));
    // The screen height is injected, so the test does not depend on the real display.
    Dialog()->SetScreenHeight([] { return 768; });
    OpenDialog([this](QWidget* dialog) {
        EXPECT_EQ(RowFields(dialog).size(), 82u);
        // The 41 rows would need 1094 pixels. The dialog is capped at 668, which is 100 less than
        // the 768 screen, and the rest scrolls.
        EXPECT_EQ(dialog->height(), 668); // 1094 wanted
        EXPECT_GT(dialog->findChild<QScrollArea*>()->verticalScrollBar()->maximum(), 0);
        dialog->close();
    });
}

TEST_F(CoordinatesDialogTest, ShrinkingTheDialogScrollsTheRows)
{
    Open();
    OpenDialog([](QWidget* dialog) {
        auto* scroll = dialog->findChild<QScrollArea*>();
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
        // 120 is well below the default height of 230. processEvents lets the layout catch up
        // before the scroll area is measured.
        dialog->resize(355, 120);
        QApplication::processEvents();
        EXPECT_EQ(scroll->height(), dialog->height());
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
        dialog->close();
    });
}

TEST_F(CoordinatesDialogTest, RaisedCountShowsNewRowsAtTheOrigin)
{
    Open();
    Control("Edit4")->setText(QStringLiteral("6"));
    OpenDialog([this](QWidget* dialog) {
        const std::vector<QLineEdit*> fields = RowFields(dialog);
        ASSERT_EQ(fields.size(), 14u);
        // Fields 10 to 13 are rows 6 and 7, the two rows added by raising the count from 4 to 6.
        for (std::size_t i = 10; i < 14; ++i) EXPECT_EQ(fields[i]->text(), "0");
        FindInWindow<QPushButton>(Dialog(), "OkButton")->click();
    });
}

// OK and Enter store every row, the field being edited included.
class AcceptingStores : public CoordinatesDialogTest, public testing::WithParamInterface<const char*> {};

// Field 9 keeps the focus and is never left, so only the accepting step itself can store its "-1".
TEST_P(AcceptingStores, EveryRow)
{
    Open();
    const std::string way = GetParam();
    OpenDialog([this, way](QWidget* dialog) {
        const std::vector<QLineEdit*> fields = RowFields(dialog);
        fields[2]->setText(QStringLiteral("2.5"));
        fields[9]->setFocus();
        fields[9]->setText(QStringLiteral("-1"));
        // The three ways are Return inside a field, Enter on the focused OK button, and a mouse
        // click on OK.
        if (way == "Enter") QTest::keyClick(fields[9], Qt::Key_Return);
        else if (way == "EnterOnOk") QTest::keyClick(FindInWindow<QPushButton>(dialog, "OkButton"), Qt::Key_Enter);
        else QTest::mouseClick(FindInWindow<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    });
    EXPECT_EQ(Loop1()[1].X, 2.5);
    EXPECT_EQ(Loop1()[4].Y, -1.0);
    EXPECT_TRUE(Messages().empty());
}

// The parameter string becomes the test's name. All the strings are letters only, so they make
// valid test names.
std::string WayName(const testing::TestParamInfo<const char*>& info)
{
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(CoordinatesDialogTest, AcceptingStores, testing::Values("Enter", "EnterOnOk", "OkButton"),
                         WayName);

// Cancel, Escape and the close box leave every point as it was before the
// dialog opened, however much was typed, and check nothing on the way out.
class Cancelling : public CoordinatesDialogTest, public testing::WithParamInterface<const char*> {};

TEST_P(Cancelling, KeepsThePointsAsTheyWere)
{
    Open();
    const std::vector<AngularPoint> before = Loop1();
    const QString caption = m_form->windowTitle();
    const std::string way = GetParam();
    OpenDialog([this, way](QWidget* dialog) {
        const std::vector<QLineEdit*> fields = RowFields(dialog);
        fields[8]->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(fields[8], QStringLiteral("3"));
        fields[2]->setFocus(Qt::TabFocusReason);
        // "2,5." is not a number in the C locale. It is set without leaving the field, so no check
        // has run on it yet.
        fields[2]->setText(QStringLiteral("2,5.")); // a bad text in the field being edited
        if (way == "Escape") QTest::keyClick(fields[2], Qt::Key_Escape);
        else if (way == "CloseBox") dialog->close();
        else if (way == "CancelButton")
            QTest::mouseClick(FindInWindow<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
        else {
            // Tabbing to Cancel leaves the bad field, which checks it and adds a message. Clearing
            // that message lets the checks below see only what pressing Return on Cancel adds.
            FindInWindow<QPushButton>(dialog, "CancelButton")->setFocus(Qt::TabFocusReason);
            Messages().clear(); // tabbing away from the bad text checked it
            QTest::keyClick(FindInWindow<QPushButton>(dialog, "CancelButton"), Qt::Key_Return);
        }
    });
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Loop1(), before);
    EXPECT_EQ(m_form->windowTitle(), caption);
    EXPECT_TRUE(Dialog()->findChildren<QLineEdit*>().isEmpty());

    // The next opening shows the points as they are, not what was typed.
    OpenDialog([this](QWidget* dialog) {
        // Row 2 X and row 5 X show the stored zeros, so nothing typed before cancelling carried
        // over into the rows.
        EXPECT_EQ(RowFields(dialog)[2]->text(), "0");
        EXPECT_EQ(RowFields(dialog)[8]->text(), "0");
        QTest::mouseClick(FindInWindow<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    });
    EXPECT_EQ(Loop1(), before);
}

INSTANTIATE_TEST_SUITE_P(CoordinatesDialogTest, Cancelling,
                         testing::Values("Escape", "CloseBox", "CancelButton", "EnterOnCancel"), WayName);

// Enter does not leave the focused field the usual way; it is checked all
// the same, so no row typed after it is lost.
TEST_F(CoordinatesDialogTest, EnterOnABadFieldRestoresItAndStoresEveryOtherRow)
{
    Open();
    OpenDialog([this](QWidget* dialog) {
        const std::vector<QLineEdit*> fields = RowFields(dialog);
        fields[8]->setFocus(Qt::TabFocusReason);
        fields[8]->setText(QStringLiteral("3"));
        fields[2]->setFocus(Qt::TabFocusReason);
        fields[2]->setText(QStringLiteral("2,5."));
        // Return is pressed while the bad text still has the focus. That field is checked,
        // rejected and left at its stored 0, while field 8, row 5 X, still stores 3.
        QTest::keyClick(fields[2], Qt::Key_Return);
    });
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text, "'2,5.' is not a valid number.");
    EXPECT_EQ(Loop1()[1].X, 0.0);
    EXPECT_EQ(Loop1()[4].X, 3.0);
}

TEST_F(CoordinatesDialogTest, ReadBackStopsAtTheFirstFieldThatDoesNotConvert)
{
    Open();
    OpenDialog([this](QWidget* dialog) {
        const std::vector<QLineEdit*> fields = RowFields(dialog);
        // These texts are set without moving the focus, so no per-field check runs. Only the
        // read-back on OK meets "abc", and its message text differs from the focus check's.
        fields[2]->setText(QStringLiteral("7"));   // row 2 X: stored
        fields[3]->setText(QStringLiteral("abc")); // row 2 Y: stops the read-back
        fields[6]->setText(QStringLiteral("9"));   // row 4 X: keeps its old value
        QTest::mouseClick(FindInWindow<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    });
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Message::Kind::Error);
    EXPECT_EQ(Messages()[0].Text, "'abc' is not a valid floating point value");
    EXPECT_EQ(Loop1()[1].X, 7.0);
    // Row 2 Y keeps its old 12 and row 4 X keeps 10 rather than 9, because the read-back stops at
    // field 3. Row 2 X, read before it, is stored as 7. The dialog still closes.
    EXPECT_EQ(Loop1()[1].Y, 12.0);
    EXPECT_EQ(Loop1()[3].X, 10.0);
    EXPECT_TRUE(Dialog()->findChildren<QLineEdit*>().isEmpty());
}

TEST_F(CoordinatesDialogTest, OpensOnTheLoopOfTheVisibleTab)
{
    Open();
    Control<QCheckBox>("CheckBox1")->click();
    Control<QWidget>("TabControl1")->findChild<QTabBar*>()->setCurrentIndex(1);
    // On tab index 1 the dialog edits loop 2. A count of 2 gives 3 rows, so fields[4] is row 3 X,
    // stored as Loops[1].AngularPoints[2].X.
    Control("Edit4")->setText(QStringLiteral("2"));
    OpenDialog([this](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Co-ordinates of loop 2");
        const std::vector<QLineEdit*> fields = RowFields(dialog);
        ASSERT_EQ(fields.size(), 6u);
        fields[4]->setText(QStringLiteral("4"));
        FindInWindow<QPushButton>(Dialog(), "OkButton")->click();
    });
    EXPECT_EQ(m_form->Settings().Loops[1].AngularPoints[2].X, 4.0);
    // Loop 1's row 3 X keeps its 10, so the edit went only to loop 2.
    EXPECT_EQ(Loop1()[2].X, 10.0);

    Control<QWidget>("TabControl1")->findChild<QTabBar*>()->setCurrentIndex(0);
    OpenDialog([this](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Co-ordinates of loop 1");
        EXPECT_EQ(RowFields(dialog).size(), 10u);
        dialog->close();
    });
}

TEST_F(CoordinatesDialogTest, RowFieldsFilterAndCheckLikeTheMainWindow)
{
    // Under the German locale the comma is the decimal separator, so "1,5" is valid and "1.5" is
    // not.
    const LocaleScope comma(QLocale(QLocale::German, QLocale::Germany));
    Open();
    OpenDialog([this](QWidget* dialog) {
        const std::vector<QLineEdit*> fields = RowFields(dialog);
        fields[4]->setFocus();
        fields[4]->clear();
        QTest::keyClicks(fields[4], QStringLiteral("a1 b,5"));
        // The filter drops letters and spaces as they are typed, leaving "1,5".
        EXPECT_EQ(fields[4]->text(), "1,5");
        fields[5]->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(Messages().empty());

        fields[5]->setText(QStringLiteral("1.5"));
        fields[6]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Messages().size(), 1u);
        // Leaving a rejected field puts its stored value, 12, back and keeps the focus there, with
        // one message.
        EXPECT_EQ(fields[5]->text(), "12");
        EXPECT_EQ(QApplication::focusWidget(), fields[5]);
        FindInWindow<QPushButton>(Dialog(), "OkButton")->click();
    });
    EXPECT_EQ(Messages().at(0).Text, "'1.5' is not a valid number.");
    // Row 3 X is stored as 1.5 from the German "1,5".
    EXPECT_EQ(Loop1()[2].X, 1.5);
}

// A text the check let through but that no longer converts would stop the
// read-back and lose every row typed after it.
TEST_F(CoordinatesDialogTest, ATextThatWouldNotConvertBackIsRefusedAndLaterRowsKept)
{
    Open();
    OpenDialog([this](QWidget* dialog) {
        const std::vector<QLineEdit*> fields = RowFields(dialog);
        fields[0]->setFocus(Qt::TabFocusReason);
        // This text passes as typed, but it would not convert back. Leaving the field refuses it
        // and restores "0", so the read-back on OK is not stopped.
        fields[0]->setText(QStringLiteral("1.7976931348623157e308"));
        fields[1]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fields[0]->text(), "0");
        EXPECT_EQ(QApplication::focusWidget(), fields[0]);
        fields[1]->setFocus(Qt::TabFocusReason);
        fields[1]->setText(QStringLiteral("-.5"));
        fields[2]->setFocus(Qt::TabFocusReason);
        // An accepted text is rewritten in its stored form, so "-.5" shows as "-0.5".
        EXPECT_EQ(fields[1]->text(), "-0.5");
        fields[7]->setFocus(Qt::TabFocusReason);
        // "7." is row 4 Y and is never left before OK. It is read back as 7, showing that rows
        // after the refused field are kept.
        fields[7]->setText(QStringLiteral("7."));
        FindInWindow<QPushButton>(dialog, "OkButton")->click();
    });
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text, "'1.7976931348623157e308' is not a valid number.");
    EXPECT_EQ(Loop1()[0].X, 0.0);
    EXPECT_EQ(Loop1()[0].Y, -0.5);
    EXPECT_EQ(Loop1()[3].Y, 7.0);
}

} // namespace
} // namespace ferrano::test
