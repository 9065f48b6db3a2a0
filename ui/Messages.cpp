#include "ui/Messages.h"

#include "map/InterfaceFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

namespace ferrano {

namespace {

// Room a title bar takes besides its caption: the icon, the minimise,
// maximise and close buttons, and the padding between them.
constexpr int TitleBarButtonsRoom = 160;

// A message box sizes itself to its text and leaves only a little room for
// the caption, which a window manager then cuts ("Ferr...tion"). A spacer
// across the whole box keeps it as wide as the caption needs, in the
// window-title font, drawn bold as most window managers draw it.
void KeepCaptionWhole(QMessageBox& box)
{
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const int needed = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + TitleBarButtonsRoom;
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (!layout) return;
    const QMargins margins = layout->contentsMargins();
    const int spacerWidth = std::max(0, needed - margins.left() - margins.right());
    layout->addItem(new QSpacerItem(spacerWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), layout->rowCount(), 0, 1,
                    layout->columnCount());
}

void PrepareBox(QMessageBox& box)
{
    box.setFont(InterfaceFont());
    // Texts come from language files and users: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    KeepCaptionWhole(box);
}

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    PrepareBox(box);
    box.exec();
}

} // namespace

void DialogMessages::Inform(QWidget* parent, const QString& caption, const QString& text)
{
    ShowBox(parent, QMessageBox::NoIcon, caption, text);
}

void DialogMessages::ShowError(QWidget* parent, const QString& caption, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, caption, text);
}

MessageService::Answer DialogMessages::AskToSave(QWidget* parent, const QString& caption, const QString& question,
                                                 const Choices& choices)
{
    QMessageBox box(QMessageBox::Warning, caption, question, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(choices.Save, QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(choices.Discard, QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(choices.Cancel, QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    PrepareBox(box);
    box.exec();
    if (box.clickedButton() == save) return Answer::Save;
    if (box.clickedButton() == discard) return Answer::Discard;
    return Answer::Cancel;
}

} // namespace ferrano
