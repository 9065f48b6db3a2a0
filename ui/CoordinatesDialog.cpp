/*
 * Lets the user edit the X and Y of a list of angular points in a modal dialog. Each call to
 * EditAngularPoints builds one row of labels and fields per point inside a scroll area. It then
 * sizes the dialog to the screen, runs it, and either writes changed texts back to the points or
 * drops them. The rows, their key and focus filters and the focus watcher exist only for the
 * length of one call, and RemoveRows deletes them on every way out. While the dialog runs,
 * entering a field records its text as the last valid one, and leaving it checks the new text
 * against that record.
 */
#include "ui/CoordinatesDialog.h"

#include "core/FloatError.h"
#include "lang/Pattern.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"
#include "map/InterfaceFont.h"
#include "ui/ButtonKeys.h"
#include "ui/DecimalField.h"
#include "ui/FocusWatcher.h"
#include "ui/KeyFilter.h"
#include "ui/Messages.h"
#include "ui/NamedWidgets.h"

#include <QGuiApplication>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace ferrano {

namespace {

// Fixed layout in pixels: the dialog is always 355 wide, and the rows start 44 down, 24 apart.
constexpr int DialogWidth = 355;
constexpr int FirstRowTop = 44;
constexpr int RowPitch = 24;
constexpr int FieldHeight = 21;
constexpr int XLabelRightEdge = 130;
constexpr int ButtonWidth = 75;
constexpr int OkButtonLeft = 92;
// 92 + 75 + 8 = 175: Cancel sits 8 pixels right of OK.
constexpr int CancelButtonLeft = OkButtonLeft + ButtonWidth + 8;

// Top of a row, counted from 0: row 0 is at 44, row 2 at 44 + 48 = 92.
int RowTop(int row)
{
    return FirstRowTop + RowPitch * row;
}

// Enter in a row field closes the dialog, as the OK button does.
class EnterCloses : public QObject {
public:
    EnterCloses(QPushButton* ok, QObject* parent) : QObject(parent), m_ok(ok) {}
    // Consumes Enter and Return by returning true, so the field never sees them; every other event
    // passes on unchanged.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // click() emits clicked, which runs accept() and so reaches done(), where the focused row
        // is checked.
        m_ok->click();
        return true;
    }

private:
    QPushButton* m_ok;
};

} // namespace

// CustomizeWindowHint with only these hints gives a title bar, system menu and close button, and
// no minimise or maximise button.
CoordinatesDialog::CoordinatesDialog(MessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      m_messages(messages),
      // The height left by the taskbar: a dialog taller than that would hide OK.
      m_screenHeight([this] { return screen() ? screen()->availableGeometry().height() : 768; })
{
    setObjectName(QStringLiteral("CoordinatenForm"));
    setWindowTitle(QStringLiteral("Co-ordinates"));
    setModal(true);
    setFont(InterfaceFont());
    // Minimum and maximum width are equal, so only the height can be changed.
    setMinimumWidth(DialogWidth);
    setMaximumWidth(DialogWidth);
    resize(DialogWidth, 174);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus); // Tab runs from OK straight back to the first row
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable: m_client keeps the height PlaceDialog gives it, so a short dialog scrolls the
    // rows instead of squeezing them.
    m_scroll->setWidgetResizable(false);
    // Created without a parent; setWidget makes the scroll area its owner.
    m_client = new QWidget;
    m_scroll->setWidget(m_client);
    // The rows scroll in whatever height the user gives the dialog.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    Label1 = MakePlaced<QLabel>(m_client, "Label1", {8, 16, 177, 13},
                                QStringLiteral("Fill in all the angular points in meters:"));
    // y = 0 is provisional: PlaceDialog moves both buttons under the last row.
    OkButton = MakePlaced<QPushButton>(m_client, "OkButton", {OkButtonLeft, 0, ButtonWidth, 25}, QStringLiteral("&OK"));
    // With autoDefault off, neither button becomes the default when it has focus, so Enter in a
    // row is handled only by EnterCloses.
    OkButton->setAutoDefault(false);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    CancelButton = MakePlaced<QPushButton>(m_client, "CancelButton", {CancelButtonLeft, 0, ButtonWidth, 25},
                                           QStringLiteral("Cancel"));
    CancelButton->setAutoDefault(false);
    // A click does not take the focus: leaving a field would check the text
    // that is about to be thrown away, and complain about it.
    CancelButton->setFocusPolicy(Qt::TabFocus);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    LetEnterPressButtons(this);
}

// Only stores the texts and retitles the fixed controls; the window title and row labels are taken
// from m_texts at the next EditAngularPoints.
void CoordinatesDialog::ApplyLanguage(const LanguageTexts& texts)
{
    m_texts = texts;
    Label1->setText(FromUtf8(m_texts.DialogTexts[dialog::CoordsInstruction]));
    OkButton->setText(FromUtf8(m_texts.DialogTexts[dialog::OkButton]));
    CancelButton->setText(FromUtf8(m_texts.DialogTexts[dialog::CancelButton]));
}

QString CoordinatesDialog::ApplicationTitle() const
{
    return FromUtf8(m_texts.ApplicationTitle);
}

void CoordinatesDialog::EditAngularPoints(std::vector<AngularPoint>& points, int loopNumber)
{
    setWindowTitle(
        FromUtf8(m_texts.DialogTexts[loopNumber == 1 ? dialog::CoordsCaptionLoop1 : dialog::CoordsCaptionLoop2]));
    // Refits the instruction label to the text ApplyLanguage may have changed.
    Label1->adjustSize();
    try {
        BuildRows(points);
    } catch (...) {
        RemoveRows(); // a row label pattern that does not fit: no half-built dialog
        throw;
    }
    // With no points, rowCount 0 still places the buttons at 50 and gives a 110-high dialog.
    PlaceDialog(static_cast<int>(points.size()));
    // With an empty list there is no field, and focus is left where Qt puts it.
    if (!PointEdits.empty()) PointEdits.front()->setFocus(Qt::OtherFocusReason);
    if (exec() == Accepted) ReadBackRows(points);
    else RemoveRows();
}

// The three filters are children of one m_rowHandlers object, so RemoveRows can drop them all with
// a single delete. Rows are laid out by RowTop: X label right-aligned to x = 130, X field at 135,
// Y label at 230, Y field at 246, both fields 80 wide.
void CoordinatesDialog::BuildRows(const std::vector<AngularPoint>& points)
{
    // Read once, so every row is formatted with the same separators that ReadBackRows later
    // compares against.
    const NumberLocale locale = CurrentNumberLocale();
    m_rowHandlers = new QObject(this);
    auto* keys = new KeyFilter(KeySet::Decimal, m_rowHandlers);
    auto* enter = new EnterCloses(OkButton, m_rowHandlers);
    auto* focus = new FocusWatcher([this](QLineEdit* field) { Edit1Enter(field); },
                                   [this](QLineEdit* field) { Edit1Exit(field); }, m_rowHandlers);
    // Edit1Enter and Edit1Exit use this pointer; it is valid only between BuildRows and
    // RemoveRows.
    m_fieldWatcher = focus;
    const QString yText = FromUtf8(m_texts.DialogTexts[dialog::AngularPointY]);
    QWidget* previous = nullptr;
    for (int row = 0; row < static_cast<int>(points.size()); ++row) {
        const int top = RowTop(row);
        // Labels count from 1: row 0 is labelled with 1.
        const FormatArg number = std::int32_t{row + 1};
        auto* xLabel = new QLabel(
            FromUtf8(FormatPattern(m_texts.DialogTexts[dialog::AngularPointXPattern], {&number, 1}, locale)), m_client);
        const int labelWidth = xLabel->sizeHint().width();
        // Right-aligned to x = 130: a label 40 wide starts at 90, one 60 wide at 70.
        xLabel->setGeometry(XLabelRightEdge - labelWidth, top + 2, labelWidth, 13);
        xLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* yLabel = new QLabel(yText, m_client);
        yLabel->setGeometry(230, top + 2, yLabel->sizeHint().width(), 13);
        auto* xField = new QLineEdit(FromUtf8(FloatToText(points[static_cast<std::size_t>(row)].X, locale)), m_client);
        xField->setGeometry(135, top, 80, FieldHeight);
        auto* yField = new QLineEdit(FromUtf8(FloatToText(points[static_cast<std::size_t>(row)].Y, locale)), m_client);
        yField->setGeometry(246, top, 80, FieldHeight);
        for (QLineEdit* field : {xField, yField}) {
            field->installEventFilter(keys);
            field->installEventFilter(enter); // installed last, so it sees Enter first
            focus->Watch(field);
            if (previous) setTabOrder(previous, field);
            previous = field;
            // The dialog is reused across calls, so widgets added to an already shown client stay
            // hidden until shown.
            field->show();
        }
        xLabel->show();
        yLabel->show();
        // Appended as X then Y, so row i's widgets sit at 2i and 2i + 1, the indexing ReadBackRows
        // relies on.
        PointLabels.insert(PointLabels.end(), {xLabel, yLabel});
        PointEdits.insert(PointEdits.end(), {xField, yField});
    }
    // The tab chain is X1, Y1, X2, …, OK, Cancel; with no rows, previous stays null and OK starts
    // the chain.
    if (previous) setTabOrder(previous, OkButton);
    setTabOrder(OkButton, CancelButton);
}

// With n rows, the buttons go to 24n + 50, the client is 24n + 85 high and the dialog asks for 24n
// + 110. For example, 3 rows give 122, 157 and 182. If the request exceeds the available screen
// height H, the dialog takes H − 100: 40 rows want 1070, and on H = 1000 get 900 and scroll.
void CoordinatesDialog::PlaceDialog(int rowCount)
{
    for (QPushButton* button : {OkButton, CancelButton}) button->move(button->x(), RowPitch * rowCount + 50);
    // The client is narrowed by the scroll bar's width, so a vertical bar never forces horizontal
    // scrolling.
    m_client->resize(DialogWidth - m_scroll->verticalScrollBar()->sizeHint().width(), RowPitch * rowCount + 85);
    const int wanted = RowPitch * rowCount + 110;
    const int screenHeight = m_screenHeight();
    resize(DialogWidth, wanted > screenHeight ? screenHeight - 100 : wanted);
    // Places the dialog's centre on the centre of the screen's available area.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

// Converts only texts that differ from what the row would show for the current value. The loop
// stops at the shorter of points and row pairs. The rows are removed whether conversion succeeds
// or throws.
void CoordinatesDialog::ReadBackRows(std::vector<AngularPoint>& points)
{
    const NumberLocale locale = CurrentNumberLocale();
    try {
        // A row shows its point rounded to 15 digits: a text the user left
        // as it was shown keeps the exact value.
        const auto read = [&](const QLineEdit* field, double& value) {
            const std::string text = ToUtf8(field->text());
            // An untouched text equals FloatToText(value) and is skipped, so the stored double is
            // not replaced by its 15-digit rounding.
            if (text != FloatToText(value, locale)) value = TextToFloat(text, locale);
        };
        for (std::size_t row = 0; row < points.size() && 2 * row + 1 < PointEdits.size(); ++row) {
            read(PointEdits[2 * row], points[row].X);
            read(PointEdits[2 * row + 1], points[row].Y);
        }
    } catch (const ConvertError&) {
        RemoveRows();
        throw;
    }
    RemoveRows();
}

// Can be called with nothing built: the vectors are empty and m_rowHandlers is null. The pointers
// are reset, so done() and the next BuildRows start from an empty state.
void CoordinatesDialog::RemoveRows()
{
    qDeleteAll(PointEdits);
    qDeleteAll(PointLabels);
    PointEdits.clear();
    PointLabels.clear();
    delete m_rowHandlers;
    m_rowHandlers = nullptr;
    m_fieldWatcher = nullptr;
}

// The text a field has on entry is the one a rejected edit is restored to.
void CoordinatesDialog::Edit1Enter(QLineEdit* field)
{
    m_fieldWatcher->Remember(field);
}

// CheckDecimalField either normalises the text and records it as valid, or shows the message,
// restores the last valid text and puts focus back.
void CoordinatesDialog::Edit1Exit(QLineEdit* field)
{
    CheckDecimalField(field, *m_fieldWatcher, {m_messages, this, ApplicationTitle(), m_texts});
}

// Both OK and Enter reach this through accept(). A click on OK has already taken the focus, which
// checked the field on leaving it; focusWidget is then OK, not a row, so no field is checked
// twice.
void CoordinatesDialog::done(int result)
{
    // Enter leaves the focused field without its check. Checked here, a bad
    // text there goes back to its last valid value with the usual message,
    // instead of stopping the read-back and losing every row typed after
    // it. A cancelled dialog throws every text away, so none is checked.
    auto* field = qobject_cast<QLineEdit*>(focusWidget());
    // Only a row field is checked; focus on a button or elsewhere skips the check.
    const bool isRow = field && std::find(PointEdits.begin(), PointEdits.end(), field) != PointEdits.end();
    if (result == Accepted && isRow) Edit1Exit(field);
    QDialog::done(result);
}

} // namespace ferrano
