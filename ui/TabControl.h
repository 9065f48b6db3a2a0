#pragma once

// A tab control whose change can be refused before it takes effect, as the
// loop tabs need: the fields of the tab being left are stored first, and a
// field that does not convert keeps the old tab. QTabBar only reports a
// change afterwards, so a refused change is put back before anyone sees it.

#include <QWidget>

#include <functional>

class QTabBar;
class QFrame;

namespace ferrano {

class TabControl : public QWidget {
    Q_OBJECT

public:
    explicit TabControl(QWidget* parent);

    // Asked before the current tab changes, while CurrentIndex() is still
    // the old tab; returning false refuses the change.
    void SetChangingHandler(std::function<bool()> handler);

    int CurrentIndex() const { return m_current; }
    int Count() const;
    QTabBar* Bar() const { return m_bar; }

    void AddTab(const QString& caption);
    void RemoveTab(int index);
    void SetTabCaption(int index, const QString& caption);
    // Changes the current tab without asking or reporting the change.
    void SetCurrentIndexQuietly(int index);

signals:
    // After an accepted change.
    void Changed(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BarChanged(int index);

    QTabBar* m_bar;
    QFrame* m_pane;
    std::function<bool()> m_changing;
    int m_current = -1;
    bool m_quiet = false;
};

} // namespace ferrano
