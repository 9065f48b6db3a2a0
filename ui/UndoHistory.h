#pragma once

// The design's undo history: a QUndoStack of the document's steps, each the
// model before and after, with the Edit menu's Undo and Redo actions that
// the main window and the map window share. Its clean state is the design
// as last opened, saved or begun, so undoing back to it clears the
// caption's marker of unsaved changes.

#include "design/DesignDocument.h"
#include "lang/TextTables.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QUndoStack>

#include <functional>
#include <optional>

class QAction;
class QLineEdit;

namespace ferrano {

// The keys that redo, given what the desktop binds to Redo: Ctrl+Y first,
// the one the menu shows, then the desktop's own (Ctrl+Shift+Z on some),
// each once.
QList<QKeySequence> RedoShortcuts(const QList<QKeySequence>& desktopBindings);

class UndoHistory : public QObject, public DesignHistory {
    Q_OBJECT

public:
    // texts must outlive the history; it is read each time the actions
    // are worded.
    UndoHistory(DesignDocument& document, const LanguageTexts& texts, QObject* parent);
    ~UndoHistory() override;

    QAction* UndoAction() const { return m_undo; }
    QAction* RedoAction() const { return m_redo; }
    const QUndoStack& Stack() const { return m_stack; }
    // What runs before each undo or redo, as before every command: the
    // window takes what was typed into the model (a step of its own);
    // false when that failed, and nothing is undone.
    void SetBeforeStep(std::function<bool()> beforeStep) { m_beforeStep = std::move(beforeStep); }
    // While field holds text the model has not taken (typed(field)), the
    // undo and redo keys act on its typing, as in any text field;
    // otherwise on the design.
    void ShareUndoKeys(QLineEdit* field, std::function<bool(const QLineEdit*)> typed);
    // Words the actions in the language applied now.
    void UpdateActions();

    void Record(const CalcSettings& before, const CalcSettings& after, const DesignStep& step) override;
    void MarkSaved() override;
    void Reset() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Step;
    void Undo();
    void Redo();
    // Puts model back once the stack moves by direction (-1 undo, +1 redo).
    void Restore(const CalcSettings& model, int direction);
    std::optional<DesignStep> StepAt(int index) const;

    DesignDocument& m_document;
    const LanguageTexts& m_texts;
    QUndoStack m_stack;
    QAction* m_undo;
    QAction* m_redo;
    std::function<bool()> m_beforeStep;
    std::function<bool(const QLineEdit*)> m_typed;
    bool m_restoring = false;
};

} // namespace ferrano
