/*
 * Keeps typed text in number fields to the characters allowed and reports when a field is entered
 * or left. KeyFilter drops any key press whose text holds a refused character. FocusWatcher calls
 * its handlers on focus in and out and keeps each field's last valid text, so a refused entry can
 * be restored. NormaliseDecimalField rewrites typed text using the separators that
 * CurrentNumberLocale reads from the system locale.
 */
#include "ui/FieldInput.h"

#include "core/FieldChecks.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace ferrano {

bool AdmitsCharacter(KeySet keys, QChar character)
{
    // Character 8 is backspace given as text. Digits pass for every key set, while comma, dot and
    // minus pass only for Decimal.
    if (character == QChar(8) || (character >= u'0' && character <= u'9')) return true;
    return keys == KeySet::Decimal && (character == u',' || character == u'-' || character == u'.');
}

KeyFilter::KeyFilter(KeySet keys, QObject* parent) : QObject(parent), m_keys(keys) {}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    // Return and Enter are swallowed, so they never reach the field.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    // Shortcuts (paste, copy, undo, select all) are commands, not typing;
    // Ctrl with Alt is AltGr on some systems, which types characters.
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool command = ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier))
                      || (modifiers & Qt::MetaModifier);
    if (command) return false;
    const QString typed = key->text();
    // One refused character stops the whole press. Keys with empty text, such as arrows, fall
    // through and pass.
    for (QChar character : typed)
        if (!AdmitsCharacter(m_keys, character)) return true;
    return false;
}

FocusWatcher::FocusWatcher(Handler entered, Handler left, QObject* parent)
    : QObject(parent), m_entered(std::move(entered)), m_left(std::move(left))
{
}

void FocusWatcher::Watch(QLineEdit* field)
{
    field->installEventFilter(this);
    Remember(field);
    // Dropping the entry on destruction keeps a freed field's address out of the map.
    connect(field, &QObject::destroyed, this, [this, field] { m_lastValidTexts.remove(field); });
}

void FocusWatcher::Remember(const QLineEdit* field)
{
    m_lastValidTexts.insert(field, field->text());
}

QString FocusWatcher::LastValidText(const QLineEdit* field) const
{
    return m_lastValidTexts.value(field);
}

bool FocusWatcher::eventFilter(QObject* watched, QEvent* event)
{
    const bool focusEvent = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    auto* field = qobject_cast<QLineEdit*>(watched);
    // m_checking skips focus events raised while the left handler runs, so that handler never
    // re-enters itself.
    if (!focusEvent || !field || m_checking) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus lost to another window or to a popup does not count as leaving the field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    if (event->type() == QEvent::FocusIn) {
        m_entered(field);
    } else {
        m_checking = true;
        m_left(field);
        m_checking = false;
    }
    // Returning false lets the field still receive its focus event.
    return false;
}

bool NormaliseDecimalField(QLineEdit* field)
{
    const auto text = NormalisedDecimal(ToUtf8(field->text()), CurrentNumberLocale());
    // Text that cannot be normalised stays in the field unchanged.
    if (!text) return false;
    field->setText(FromUtf8(*text));
    return true;
}

QFont InterfaceFont()
{
    QFont font;
    // Qt uses the first of these families found on the system.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    return font;
}

NumberLocale CurrentNumberLocale()
{
    const QLocale locale;
    return {ToUtf8(locale.decimalPoint()), ToUtf8(locale.groupSeparator())};
}

} // namespace ferrano
