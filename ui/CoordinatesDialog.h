#pragma once

// The co-ordinates dialog: one row of X and Y fields per angular point of
// one loop, closing point included. OK and Enter store the rows; Cancel,
// Escape and the close box leave the points as they were.

#include "core/LoopModel.h"
#include "lang/TextTables.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace ferrano {

class FocusWatcher;
class MessageService;

class CoordinatesDialog : public QDialog {
    Q_OBJECT

public:
    CoordinatesDialog(MessageService& messages, QWidget* parent);

    // The captions, the row labels and the messages follow these texts.
    void ApplyLanguage(const LanguageTexts& texts);

    // Shows one row per entry of points, modally, and writes every row back
    // when the dialog is accepted. A field that does not convert then stops
    // the read-back with ConvertError: the entries before it are stored, it
    // and the ones after it keep their values, and all rows go all the same.
    // A cancelled dialog leaves points untouched. loopNumber (1 or 2) names
    // the loop in the caption.
    void EditAngularPoints(std::vector<AngularPoint>& points, int loopNumber);

    // The screen height the dialog must fit in; replaceable for tests.
    void SetScreenHeight(std::function<int()> screenHeight) { m_screenHeight = std::move(screenHeight); }

protected:
    void done(int result) override;

private:
    void BuildRows(const std::vector<AngularPoint>& points);
    void ReadBackRows(std::vector<AngularPoint>& points);
    void RemoveRows();
    void PlaceDialog(int rowCount);

    void Edit1Enter(QLineEdit* field);
    void Edit1Exit(QLineEdit* field);

    QString ApplicationTitle() const;

    LanguageTexts m_texts;
    MessageService& m_messages;
    std::function<int()> m_screenHeight;
    QScrollArea* m_scroll;
    QWidget* m_client;
    QLabel* Label1; // instruction
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QObject* m_rowHandlers = nullptr;       // the row fields' filters, gone with the rows
    FocusWatcher* m_fieldWatcher = nullptr; // the row fields' last valid texts
    std::vector<QLabel*> PointLabels;       // X label of row i at 2i, Y label at 2i + 1
    std::vector<QLineEdit*> PointEdits;     // X field of row i at 2i, Y field at 2i + 1
};

} // namespace ferrano
