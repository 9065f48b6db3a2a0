#pragma once

// The field map window's picture: the map of the model at the widget's own
// resolution with its colour bar beside it. The wheel zooms around the
// cursor, a drag pans, and the world point under the cursor is reported.

#include "map/MapPicture.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace ferrano {

class MapCanvas : public QWidget {
    Q_OBJECT

public:
    explicit MapCanvas(QWidget* parent = nullptr);

    // What to draw. The field is computed again at the next paint.
    void SetScene(const MapScene& scene);
    // Back to the default view of the model; a model that changes while
    // the view is fitted is fitted again.
    void Fit();
    // Zooms by factor around the middle of the map.
    void ZoomBy(double factor);

    const MapView& View() const { return m_view; }
    const MapField& Field() const { return m_field; }
    // Computes the field now if it is out of date.
    void Refresh();

    // Lets the user click count points of the map (a calibration's two):
    // meanwhile a left click picks a point instead of panning and the
    // points picked are marked. done gets them in the order clicked, or
    // fewer when Escape cancels.
    void PickPoints(int count, std::function<void(std::vector<WorldPoint>)> done);
    bool IsPicking() const { return m_pickCount > 0; }

signals:
    void PointerMoved(ferrano::WorldPoint point);
    void PointerLeft();
    void FieldComputed();
    // While points are picked: how many are picked so far.
    void PointPicked(int picked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF MapArea() const;
    QRectF BarArea() const;
    void Invalidate();

    MapScene m_scene;
    bool m_hasScene = false;
    MapView m_view;
    bool m_fitted = true; // the view follows the model's default
    MapField m_field;
    bool m_stale = true; // m_field is not of the present view
    bool m_dragging = false;
    QPointF m_dragFrom;

    // Picking points: the press or key is the picking's when true.
    bool PickPress(QMouseEvent* event);
    bool PickKey(QKeyEvent* event);
    void FinishPicking();
    void PaintPickedPoints(QPainter& painter) const;
    int m_pickCount = 0; // points still to be picked in all; 0: not picking
    std::vector<WorldPoint> m_picked;
    std::function<void(std::vector<WorldPoint>)> m_pickDone;
};

} // namespace ferrano
