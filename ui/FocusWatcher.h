#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;

namespace ferrano {

// Reports a numeric field's focus being gained and lost by the user, and
// keeps the text each field last held while valid: what it returns to after
// a failed check. Focus that moves because another window became active (a
// message box) is not the user entering or leaving a field, and neither are
// the moves a check itself makes while it shows a message and gives the
// focus back. Keeping one text per field means a message box that takes the
// activation away can never hand one field another field's text.
class FocusWatcher : public QObject {
public:
    using Handler = std::function<void(QLineEdit*)>;
    FocusWatcher(Handler entered, Handler left, QObject* parent);

    // Starts watching a field; its text now counts as valid.
    void Watch(QLineEdit* field);
    // The field's present text is valid (it was entered, checked or written).
    void Remember(const QLineEdit* field);
    QString LastValidText(const QLineEdit* field) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_entered;
    Handler m_left;
    bool m_checking = false;
    QHash<const QLineEdit*, QString> m_lastValidTexts;
};

} // namespace ferrano
