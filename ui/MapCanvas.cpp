#include "ui/MapCanvas.h"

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

} // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setCursor(Qt::CrossCursor);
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
    if (event->button() != Qt::LeftButton) return;
    m_dragging = true;
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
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
    if (event->button() != Qt::LeftButton || !m_dragging) return;
    m_dragging = false;
    setCursor(Qt::CrossCursor);
    Invalidate();
}

void MapCanvas::leaveEvent(QEvent*)
{
    emit PointerLeft();
}

} // namespace ferrano
