#pragma once

// What numeric fields admit while the user types. The filter looks at one
// typed character at a time; where a sign or separator stands is checked
// only when the field is left, and pasted text is not filtered at all.

#include <QFont>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

#include "core/NumberText.h"

class QLineEdit;

namespace ferrano {

enum class KeySet {
    Decimal, // DecimalKeys: backspace, 0 to 9, comma, minus, full stop
    Integer, // IntegerKeys: backspace, 0 to 9
};

bool AdmitsCharacter(KeySet keys, QChar character);

// Discards typed characters outside the set; Enter does nothing either.
// Editing and navigation keys and shortcuts such as paste pass unchanged.
class KeyFilter : public QObject {
public:
    KeyFilter(KeySet keys, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeySet m_keys;
};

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

// The decimal check of a field being left: rewrites a number in general
// format and returns true, or returns false and leaves the text alone.
bool NormaliseDecimalField(QLineEdit* field);

// The interface font of the windows: Tahoma 8 pt, or the closest match.
QFont InterfaceFont();

// The user's locale as numbers read and write it.
NumberLocale CurrentNumberLocale();

// UTF-8 texts of the core and the language tables to and from Qt.
inline QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

} // namespace ferrano
