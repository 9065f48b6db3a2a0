#include "ui/MapCanvas.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ferrano {

namespace {

// The field is computed at most this many points a side: beyond it a
// screen shows no more detail, and a redraw stays quick.
constexpr int ScreenMapSide = 1600;
// One notch of the wheel zooms by this factor.
constexpr double WheelStep = 1.25;
// A right press becomes a ruler once the pointer moves further than this;
// nearer, its release is a click.
constexpr double RulerStartPixels = 4.0;

} // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setCursor(Qt::CrossCursor);
    // The right button measures; its click opens the canvas' own menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(Qt::ClickFocus); // Escape dismisses the ruler, wherever the window's focus was
}

void MapCanvas::SetScene(const MapScene& scene)
{
    m_scene = scene;
    m_hasScene = true;
    if (m_fitted) Fit();
    Invalidate();
}

void MapCanvas::Fit()
{
    m_fitted = true;
    if (m_hasScene) m_view = MapView(DefaultWorld(m_scene.Settings), MapArea());
    Invalidate();
}

void MapCanvas::ZoomBy(double factor)
{
    m_fitted = false;
    m_view.ZoomAround(MapArea().center(), factor);
    Invalidate();
}

void MapCanvas::Invalidate()
{
    m_stale = true;
    update();
}

QRectF MapCanvas::BarArea() const
{
    const double width = std::min(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16.0, this->width() * 0.35);
    return QRectF(this->width() - width, 8.0, width - 6.0, height() - 16.0);
}

QRectF MapCanvas::MapArea() const
{
    return QRectF(0.0, 0.0, BarArea().left() - 8.0, height());
}

void MapCanvas::Refresh()
{
    if (!m_stale || !m_hasScene) return;
    m_view.SetPixels(MapArea());
    m_field = ComputeMapField(m_scene.Settings, m_view.Visible(), ScreenResolution(MapArea().size()), m_scene.Mode,
                              m_scene.Range, ScreenMapSide);
    m_stale = false;
    emit FieldComputed();
}

void MapCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_hasScene) return;
    Refresh();
    m_scene.Font = font();
    PaintMap(painter, m_view, m_field, m_scene);
    PaintShownRuler(painter);
    PaintColourBar(painter, BarArea(), m_field, m_scene);
}

void MapCanvas::resizeEvent(QResizeEvent*)
{
    if (m_fitted) Fit();
    else {
        m_view.SetPixels(MapArea());
        Invalidate();
    }
}

void MapCanvas::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0) return;
    m_fitted = false;
    m_view.ZoomAround(event->position(), std::pow(WheelStep, notches));
    Invalidate();
    event->accept();
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    if (RulerPress(event)) return;
    if (event->button() != Qt::LeftButton) return;
    m_dragging = true;
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (RulerMove(event)) return;
    if (m_dragging) {
        m_fitted = false;
        m_view.Pan(event->position() - m_dragFrom);
        m_dragFrom = event->position();
        m_stale = true;
        update();
    }
    if (MapArea().contains(event->position()) && m_view.IsUsable())
        emit PointerMoved(m_view.ToWorld(event->position()));
    else emit PointerLeft();
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (RulerRelease(event)) return;
    if (event->button() != Qt::LeftButton || !m_dragging) return;
    m_dragging = false;
    setCursor(Qt::CrossCursor);
    Invalidate();
}

void MapCanvas::leaveEvent(QEvent*)
{
    emit PointerLeft();
}

void MapCanvas::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && DismissRuler()) return;
    QWidget::keyPressEvent(event);
}

// ---- The ruler -------------------------------------------------------------------

void MapCanvas::SetRulerLabel(const QString& label)
{
    m_rulerLabel = label;
    update();
}

bool MapCanvas::RulerPress(const QMouseEvent* event)
{
    if (m_ruler || m_rulerState != RulerState::Idle) DismissRuler();
    if (event->button() != Qt::RightButton) return false;
    if (MapArea().contains(event->position()) && m_view.IsUsable()) {
        m_rulerState = RulerState::Pressed;
        m_rulerPress = event->position();
        setFocus(Qt::MouseFocusReason); // for the Escape that dismisses it
    }
    return true;
}

bool MapCanvas::RulerMove(const QMouseEvent* event)
{
    if (m_rulerState == RulerState::Idle) return false;
    if (m_rulerState == RulerState::Pressed && QLineF(m_rulerPress, event->position()).length() <= RulerStartPixels)
        return true;
    m_rulerState = RulerState::Measuring;
    // Dragged beyond the map, the ruler ends at its edge.
    const QRectF area = MapArea();
    const QPointF end(std::clamp(event->position().x(), area.left(), area.right()),
                      std::clamp(event->position().y(), area.top(), area.bottom()));
    m_ruler = Ruler{m_view.ToWorld(m_rulerPress), m_view.ToWorld(end)};
    emit RulerMoved(*m_ruler);
    update();
    return true;
}

bool MapCanvas::RulerRelease(const QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) return false;
    const bool clicked = m_rulerState == RulerState::Pressed;
    m_rulerState = RulerState::Idle;
    if (clicked) ShowContextMenu(event->position());
    return true;
}

bool MapCanvas::DismissRuler()
{
    if (!m_ruler && m_rulerState == RulerState::Idle) return false;
    m_rulerState = RulerState::Idle;
    m_ruler.reset();
    m_rulerLabel.clear();
    emit RulerDismissed();
    update();
    return true;
}

void MapCanvas::PaintShownRuler(QPainter& painter)
{
    if (!m_ruler || !m_view.IsUsable()) return;
    painter.save();
    painter.setClipRect(MapArea());
    PaintRuler(painter, LayOutRuler(m_view, *m_ruler, m_rulerLabel, font()), font());
    painter.restore();
}

void MapCanvas::ShowContextMenu(QPointF)
{
    // The editing menu at this point (delete the point, close the loop) goes here.
}

} // namespace ferrano
