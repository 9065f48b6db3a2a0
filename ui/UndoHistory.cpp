#include "ui/UndoHistory.h"

#include "design/DesignMessages.h"
#include "lang/Pattern.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QUndoCommand>

namespace ferrano {

namespace {

// Ctrl+Y redoes, and so does whatever the desktop binds to Redo
// (Ctrl+Shift+Z on some). Ctrl+Y comes first: it is the key most users
// reach for, and the one the menu shows.
QKeySequence RedoKey()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Y);
}

bool IsUndoOrRedoKey(const QKeyEvent* key)
{
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
        || QKeySequence(key->keyCombination()) == RedoKey();
}

} // namespace

QList<QKeySequence> RedoShortcuts(const QList<QKeySequence>& desktopBindings)
{
    QList<QKeySequence> keys = desktopBindings;
    keys.removeAll(RedoKey());
    keys.prepend(RedoKey());
    return keys;
}

// One step: the model before and after. The document applied the change
// already, so the push's first redo does nothing.
class UndoHistory::Step : public QUndoCommand {
public:
    Step(UndoHistory& history, CalcSettings before, CalcSettings after, DesignStep step)
        : m_history(history), m_before(std::move(before)), m_after(std::move(after)), m_step(step)
    {
    }

    void undo() override { m_history.Restore(m_before, -1); }
    void redo() override
    {
        if (m_applied) m_history.Restore(m_after, +1);
        m_applied = true;
    }
    const DesignStep& What() const { return m_step; }

private:
    UndoHistory& m_history;
    CalcSettings m_before;
    CalcSettings m_after;
    DesignStep m_step;
    bool m_applied = false;
};

UndoHistory::UndoHistory(DesignDocument& document, const LanguageTexts& texts, QObject* parent)
    : QObject(parent), m_document(document), m_texts(texts)
{
    m_undo = new QAction(this);
    m_undo->setObjectName(QStringLiteral("UndoStep1"));
    m_undo->setShortcuts(QKeySequence::Undo);
    m_redo = new QAction(this);
    m_redo->setObjectName(QStringLiteral("RedoStep1"));
    m_redo->setShortcuts(RedoShortcuts(QKeySequence::keyBindings(QKeySequence::Redo)));
    connect(m_undo, &QAction::triggered, this, &UndoHistory::Undo);
    connect(m_redo, &QAction::triggered, this, &UndoHistory::Redo);
    connect(&m_stack, &QUndoStack::indexChanged, this, &UndoHistory::UpdateActions);
    UpdateActions();
}

UndoHistory::~UndoHistory()
{
    // The stack clears itself as it goes and tells of it: nobody listens then.
    m_stack.disconnect(this);
}

void UndoHistory::ShareUndoKeys(QLineEdit* field, std::function<bool(const QLineEdit*)> typed)
{
    m_typed = std::move(typed);
    field->installEventFilter(this);
}

bool UndoHistory::eventFilter(QObject* watched, QEvent* event)
{
    // A line edit claims the undo keys for itself; with nothing typed
    // they go on to the window's Undo and Redo.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsUndoOrRedoKey(key)) return false;
    if (m_typed && m_typed(field)) return false;
    event->ignore();
    return true;
}

void UndoHistory::Record(const CalcSettings& before, const CalcSettings& after, const DesignStep& step)
{
    if (m_restoring) return; // showing a restored model is no step
    m_stack.push(new Step(*this, before, after, step));
}

void UndoHistory::MarkSaved()
{
    m_stack.setClean();
}

void UndoHistory::Reset()
{
    m_stack.clear();
}

void UndoHistory::Undo()
{
    if (m_beforeStep && !m_beforeStep()) return;
    m_stack.undo();
}

void UndoHistory::Redo()
{
    if (m_beforeStep && !m_beforeStep()) return;
    m_stack.redo();
}

void UndoHistory::Restore(const CalcSettings& model, int direction)
{
    // The stack moves its index after the command ran: compare with the
    // index it is about to take.
    const bool saved = m_stack.cleanIndex() == m_stack.index() + direction;
    const QScopedValueRollback restoring(m_restoring, true);
    m_document.Restore(model, saved);
}

std::optional<DesignStep> UndoHistory::StepAt(int index) const
{
    if (index < 0 || index >= m_stack.count()) return std::nullopt;
    return static_cast<const Step*>(m_stack.command(index))->What();
}

void UndoHistory::UpdateActions()
{
    const NumberLocale locale = CurrentNumberLocale();
    const auto word = [&](QAction* action, bool undo, const std::optional<DesignStep>& step) {
        action->setEnabled(step.has_value());
        try {
            action->setText(FromUtf8(UndoItemText(undo, step, m_texts, locale)));
        } catch (const FormatError&) {
            // A pattern that does not fit the step's name: the plain item.
            action->setText(FromUtf8(UndoItemText(undo, std::nullopt, m_texts, locale)));
        }
    };
    word(m_undo, true, StepAt(m_stack.index() - 1));
    word(m_redo, false, StepAt(m_stack.index()));
}

} // namespace ferrano
