#pragma once

// The Info dialog: banner and logo, the maker's web address, the version
// line and the author's line.

#include "lang/TextTables.h"

#include <QDialog>
#include <QPixmap>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

namespace ferrano {

class InfoDialog : public QDialog {
    Q_OBJECT

public:
    using UrlOpener = std::function<void(const QUrl&)>;

    // The pictures are copies of the main window's; urlOpener opens a web
    // page in the user's browser (tests hand in their own).
    InfoDialog(const QPixmap& banner, const QPixmap& logo, UrlOpener urlOpener, QWidget* parent);

    // The version line and the OK caption follow these texts.
    void ApplyLanguage(const LanguageTexts& texts);

    // Shows the dialog modally.
    void ShowInfo();

    static const QUrl MakerSite;
    static const QUrl AuthorSite;

private:
    QLabel* Image1;       // banner
    QLabel* Label1;       // company name
    QLabel* Image2;       // logo
    QLabel* Label4;       // the maker's web address
    QLabel* Label2;       // version line
    QLabel* Label3;       // author's line
    QPushButton* Button1; // OK

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Label3Click();
    void Label4Click();

    UrlOpener m_openUrl;
};

} // namespace ferrano
