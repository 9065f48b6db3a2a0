#include "ui/Messages.h"

#include "map/InterfaceFont.h"

#include <QMessageBox>
#include <QPushButton>

namespace ferrano {

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setFont(InterfaceFont());
    // Texts come from language files and users: never read them as markup.
    box.setTextFormat(Qt::PlainText);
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
    box.setFont(InterfaceFont());
    box.setTextFormat(Qt::PlainText);
    QPushButton* save = box.addButton(choices.Save, QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(choices.Discard, QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(choices.Cancel, QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return Answer::Save;
    if (box.clickedButton() == discard) return Answer::Discard;
    return Answer::Cancel;
}

} // namespace ferrano
