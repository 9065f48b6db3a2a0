/*
 * Checks the info dialog opened by the Info1 action, and the help text of each shipped language
 * file. ShowInfo sets up a handler for the next modal dialog and then triggers the action. The
 * handler runs the given checks on the dialog and closes it with its button. Calling ShowInfo
 * before and after a language switch shows that the dialog's captions follow the applied language.
 * A parameterised suite runs the help check once for each shipped language file.
 */
#include "UiTestSupport.h"

#include "ui/InfoDialog.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace ferrano::test {
namespace {

class InfoDialogTest : public MainWindowTest {
protected:
    // The handler must be in place before the action is triggered so it can catch the dialog. It
    // always ends by clicking Button1, so each call leaves no dialog open for the next step.
    void ShowInfo(std::function<void(InfoDialog*)> check)
    {
        WhenModal([check = std::move(check)](QWidget* dialog) {
            // Any other widget type casts to null, and ASSERT_NE then returns from this lambda
            // before check could use the pointer.
            auto* info = qobject_cast<InfoDialog*>(dialog);
            ASSERT_NE(info, nullptr);
            check(info);
            FindInWindow<QPushButton>(info, "Button1")->click();
        });
        m_form->findChild<QAction*>(QStringLiteral("Info1"))->trigger();
    }
};

TEST_F(InfoDialogTest, ShowsTheVersionLineOfTheAppliedLanguage)
{
    CopyShipped("English.lng");
    // Sparse translates only the main title and the OK button of another form. After the switch,
    // the dialog's version line and button text come from these two keys.
    WriteLanguage("Sparse.lng", "[LANGUAGE]\nlanguagename=Sparse\n[MAINFORM]\ntitle=Lusrekening\n"
                                "[COORDSFORM]\nokbutton=&Prima\n");
    Open();
    ShowInfo([](InfoDialog* info) {
        EXPECT_EQ(info->windowTitle(), "Info");
        EXPECT_EQ(info->size(), QSize(409, 184));
        EXPECT_EQ(FindInWindow<QLabel>(info, "Label2")->text(), "Ferrano calculation version 1.1");
        EXPECT_EQ(FindInWindow<QPushButton>(info, "Button1")->text(), "&OK");
        EXPECT_EQ(FindInWindow<QLabel>(info, "Image2")->pixmap().size(), QSize(150, 34));
        EXPECT_EQ(QApplication::focusWidget(), FindInWindow<QPushButton>(info, "Button1"));
    });
    // The second menu item is Sparse, since English sorts before it.
    m_form->findChild<QMenu*>(QStringLiteral("Language1"))->actions()[1]->trigger();
    ShowInfo([](InfoDialog* info) {
        EXPECT_EQ(info->windowTitle(), "Info");
        EXPECT_EQ(FindInWindow<QLabel>(info, "Label2")->text(),
                  "Lusrekening version 1.1"); // no version word: "version"
        EXPECT_EQ(FindInWindow<QPushButton>(info, "Button1")->text(), "&Prima");
    });
}

TEST_F(InfoDialogTest, LinksOpenTheirPagesAndTheDialogStays)
{
    Open();
    ShowInfo([this](InfoDialog* info) {
        // Pressed on the link but released beside it: nothing opens.
        QTest::mousePress(FindInWindow<QLabel>(info, "Label4"), Qt::LeftButton, {}, QPoint(2, 2));
        // The release point lies outside the label, so this press and release are no click and
        // nothing may open.
        QTest::mouseRelease(FindInWindow<QLabel>(info, "Label4"), Qt::LeftButton, {}, QPoint(-20, 40));
        EXPECT_TRUE(OpenedUrls.empty());
        QTest::mouseClick(FindInWindow<QLabel>(info, "Label4"), Qt::LeftButton);
        QTest::mouseClick(FindInWindow<QLabel>(info, "Label3"), Qt::LeftButton);
        EXPECT_TRUE(info->isVisible());
        // URLs are recorded in click order: Label4's page first, then Label3's.
        EXPECT_EQ(OpenedUrls, (std::vector<QUrl>{InfoDialog::MakerSite, InfoDialog::AuthorSite}));
    });
    EXPECT_EQ(InfoDialog::MakerSite.host(), "www.example.com");
}

class ShippedHelp : public MainWindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(ShippedHelp, IsSeveralLinesLong)
{
    CopyShipped(GetParam());
    Open();
    m_form->findChild<QAction*>(QStringLiteral("Help2"))->trigger();
    ASSERT_EQ(Messages().size(), 1u);
    // Five or more line breaks means at least six lines, and no carriage return may be left in the
    // shown text.
    EXPECT_GE(Messages()[0].Text.count(u'\n'), 5);
    EXPECT_FALSE(Messages()[0].Text.contains(u'\r'));
}

INSTANTIATE_TEST_SUITE_P(InfoDialogTest, ShippedHelp, testing::Values("English.lng", "Nederlands.lng", "Deutsch.lng"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Each instance is named after the file stem, so "English.lng" gives
                             // English.
                             return std::filesystem::path(info.param).stem().string();
                         });

} // namespace
} // namespace ferrano::test
