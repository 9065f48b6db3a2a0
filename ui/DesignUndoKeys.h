#pragma once

// Hands the design's undo and redo keys from a field of a window to the
// window's Undo and Redo while the field holds nothing typed, as the main
// window's fields do; with text typed they undo the typing, as in any text
// field. Install it as an event filter on each field.

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QLineEdit;

namespace ferrano {

class DesignUndoKeys : public QObject {
public:
    // typed(field): the field holds text the model has not taken.
    DesignUndoKeys(std::function<bool(const QLineEdit*)> typed, const QList<QAction*>& actions, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(const QLineEdit*)> m_typed;
    QList<QAction*> m_actions;
};

} // namespace ferrano
