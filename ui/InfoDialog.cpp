/*
 * A fixed-size modal about dialog with every child placed in absolute pixels. Two labels act as
 * links: they are watched by eventFilter, which turns a left-button release over the pressed label
 * into a call of the opener handed in, with one of the two static addresses. ApplyLanguage fills
 * the version line and the OK caption, so it runs before ShowInfo.
 */
#include "ui/InfoDialog.h"

#include "core/ProductInfo.h"
#include "lang/TextConversion.h"
#include "map/InterfaceFont.h"
#include "ui/ButtonKeys.h"
#include "ui/NamedWidgets.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace ferrano {

const QUrl InfoDialog::MakerSite(QStringLiteral("https://www.example.com/kavro-security-systems"));
const QUrl InfoDialog::AuthorSite(QStringLiteral("https://www.example.org/ferrano-calculation"));

InfoDialog::InfoDialog(const QPixmap& banner, const QPixmap& logo, UrlOpener urlOpener, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      m_openUrl(std::move(urlOpener))
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(true);
    setFont(InterfaceFont());
    // The pixel positions below are chosen for this 409 by 184 area; no layout moves them.
    setFixedSize(409, 184);

    Image1 = MakeNamed<QLabel>(this, "Image1");
    Image1->setGeometry(0, 0, 409, 40);
    Image1->setPixmap(banner.copy());
    // The banner is stretched across the full width of the dialog's 40-pixel top strip.
    Image1->setScaledContents(true);
    Label1 = MakeNamed<QLabel>(this, "Label1", FromUtf8(std::string(MakerName)));
    Label1->move(8, 5);
    // Sized to its text, at a point inside the banner's strip.
    Label1->adjustSize();
    Image2 = MakeNamed<QLabel>(this, "Image2");
    Image2->setGeometry(247, 3, 150, 34);
    Image2->setPixmap(logo.copy());

    Label4 = MakeNamed<QLabel>(this, "Label4", QStringLiteral("www.example.com/kavro-security-systems"));
    Label4->move(5, 42);
    Label4->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->adjustSize();

    // Left empty here; ApplyLanguage writes the version line into it.
    Label2 = MakeNamed<QLabel>(this, "Label2");
    Label2->setGeometry(5, 88, 396, 13);
    Label2->setAlignment(Qt::AlignCenter);
    Label3 = MakeNamed<QLabel>(this, "Label3", QStringLiteral("Program design and calculation: Kavro engineering"));
    Label3->setGeometry(5, 104, 396, 13);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setCursor(Qt::PointingHandCursor);
    // Routes both links' mouse events through this dialog's eventFilter.
    for (QLabel* link : {Label3, Label4}) link->installEventFilter(this);

    Button1 = MakePlaced<QPushButton>(this, "Button1", {168, 144, 75, 25}, QStringLiteral("&OK"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    LetEnterPressButtons(this);
}

void InfoDialog::ApplyLanguage(const LanguageTexts& texts)
{
    // The title, the version word and the program version, joined by single spaces.
    Label2->setText(FromUtf8(texts.ApplicationTitle) + u' ' + FromUtf8(texts.TextTable[text::VersionWord]) + u' '
                    + FromUtf8(std::string(ProgramVersion)));
    Button1->setText(FromUtf8(texts.DialogTexts[dialog::OkButton]));
}

void InfoDialog::ShowInfo()
{
    Button1->setFocus();
    // Puts the dialog's centre on the parent's: a parent centred at (500, 400) and a rect centred
    // at (204, 91) give a top-left of (296, 309).
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    // Blocks until OK or the close button ends the dialog.
    exec();
}

bool InfoDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A click is a release over the link that was pressed: moving away
    // before releasing opens nothing.
    if (event->type() != QEvent::MouseButtonRelease) return QDialog::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* link = qobject_cast<QWidget*>(watched);
    // The position is in the label's own co-ordinates, so rect().contains tells whether the
    // pointer is still over the label.
    if (mouse->button() == Qt::LeftButton && link && link->rect().contains(mouse->position().toPoint())) {
        if (watched == Label3) Label3Click();
        if (watched == Label4) Label4Click();
    }
    // The event is always passed on, whether or not a link opened.
    return QDialog::eventFilter(watched, event);
}

void InfoDialog::Label3Click()
{
    m_openUrl(AuthorSite);
}

void InfoDialog::Label4Click()
{
    m_openUrl(MakerSite);
}

} // namespace ferrano
