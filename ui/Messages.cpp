#include "ui/Messages.h"

#include <QMessageBox>

namespace ferrano {

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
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

} // namespace ferrano
