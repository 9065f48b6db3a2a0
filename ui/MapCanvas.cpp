#include "ui/MapCanvas.h"

#include <QKeyEvent>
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
    setFocusPolicy(Qt::ClickFocus);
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
    PaintPickedPoints(painter);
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
    if (PickPress(event)) return;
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

void MapCanvas::keyPressEvent(QKeyEvent* event)
{
    if (PickKey(event)) return;
    QWidget::keyPressEvent(event);
}

// ---- Picking points ---------------------------------------------------------------

void MapCanvas::PickPoints(int count, std::function<void(std::vector<WorldPoint>)> done)
{
    m_pickCount = std::max(count, 1);
    m_picked.clear();
    m_pickDone = std::move(done);
    setFocus(Qt::OtherFocusReason); // for Escape
    update();
}

bool MapCanvas::PickPress(QMouseEvent* event)
{
    if (!IsPicking() || event->button() != Qt::LeftButton) return false;
    // A click beside the map (on the colour bar) picks nothing.
    if (!MapArea().contains(event->position()) || !m_view.IsUsable()) return true;
    m_picked.push_back(m_view.ToWorld(event->position()));
    update();
    emit PointPicked(static_cast<int>(m_picked.size()));
    if (static_cast<int>(m_picked.size()) >= m_pickCount) FinishPicking();
    return true;
}

bool MapCanvas::PickKey(QKeyEvent* event)
{
    if (!IsPicking() || event->key() != Qt::Key_Escape) return false;
    FinishPicking();
    return true;
}

void MapCanvas::FinishPicking()
{
    m_pickCount = 0;
    const auto done = std::move(m_pickDone);
    m_pickDone = nullptr;
    // The marks stay while done asks about the points (a dialog over the map).
    if (done) done(m_picked);
    m_picked.clear();
    update();
}

void MapCanvas::PaintPickedPoints(QPainter& painter) const
{
    if (m_picked.empty() || !m_view.IsUsable()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr double Arm = 8.0;
    constexpr double Ring = 4.0;
    for (const WorldPoint& point : m_picked) {
        const QPointF at = m_view.ToPixel(point);
        // An upright cross in a ring, unlike the measure point's: dark on
        // light, visible on every colour of the map.
        for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 4.0}, std::pair{QColor(Qt::black), 1.5}}) {
            painter.setPen(QPen(colour, width));
            painter.setBrush(Qt::NoBrush);
            painter.drawLine(at + QPointF(-Arm, 0.0), at + QPointF(Arm, 0.0));
            painter.drawLine(at + QPointF(0.0, -Arm), at + QPointF(0.0, Arm));
            painter.drawEllipse(at, Ring, Ring);
        }
    }
    painter.restore();
}

} // namespace ferrano
