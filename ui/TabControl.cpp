/*
 * Puts a QTabBar over a framed pane and turns the bar's after-the-fact currentChanged into a
 * change the handler can refuse. BarChanged asks the handler, and on refusal restores m_current
 * with m_quiet set, so the restore is neither asked about nor reported. AddTab, RemoveTab and
 * SetCurrentIndexQuietly move the bar the same quiet way and then resynchronise m_current.
 */
#include "ui/TabControl.h"

#include <QFrame>
#include <QTabBar>

namespace ferrano {

TabControl::TabControl(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this)), m_pane(new QFrame(this))
{
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_pane->setFrameShape(QFrame::StyledPanel);
    // The pane is kept below the bar, so the tabs draw over its top edge.
    m_pane->lower();
    connect(m_bar, &QTabBar::currentChanged, this, &TabControl::BarChanged);
}

void TabControl::SetChangingHandler(std::function<bool()> handler)
{
    m_changing = std::move(handler);
}

int TabControl::Count() const
{
    return m_bar->count();
}

void TabControl::AddTab(const QString& caption)
{
    m_quiet = true;
    m_bar->addTab(caption);
    m_quiet = false;
    m_current = m_bar->currentIndex();
    // The first tab gives the bar its height, so both are laid out again.
    resizeEvent(nullptr);
}

void TabControl::RemoveTab(int index)
{
    m_quiet = true;
    m_bar->removeTab(index);
    m_quiet = false;
    m_current = m_bar->currentIndex();
}

void TabControl::SetTabCaption(int index, const QString& caption)
{
    m_bar->setTabText(index, caption);
    resizeEvent(nullptr);
}

void TabControl::SetCurrentIndexQuietly(int index)
{
    m_quiet = true;
    m_bar->setCurrentIndex(index);
    m_quiet = false;
    m_current = m_bar->currentIndex();
}

void TabControl::BarChanged(int index)
{
    // This also drops the signal that the restore of a refused change sends.
    if (m_quiet || index == m_current) return;
    if (m_changing && !m_changing()) {
        SetCurrentIndexQuietly(m_current);
        return;
    }
    m_current = index;
    emit Changed(index);
}

void TabControl::resizeEvent(QResizeEvent*)
{
    const int barHeight = m_bar->sizeHint().height();
    m_bar->setGeometry(2, 0, width() - 4, barHeight);
    // The pane starts one pixel under the bar's top edge of the frame, so the tabs join the frame.
    m_pane->setGeometry(0, barHeight - 1, width(), height() - barHeight + 1);
}

} // namespace ferrano
