#pragma once

// The field map window's picture: the map of the model at the widget's own
// resolution with its colour bar beside it. The wheel zooms around the
// cursor, a drag pans, and the world point under the cursor is reported.
// A drag with the right button measures a distance with a ruler.

#include "map/MapPicture.h"
#include "map/MapReading.h"

#include <QWidget>

#include <optional>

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

    // The ruler drawn: from where the right button was pressed to where it
    // was dragged; none until a drag, after Escape and after the next press.
    const std::optional<Ruler>& ShownRuler() const { return m_ruler; }
    // The words beside the ruler, as the window words them.
    void SetRulerLabel(const QString& label);
    const QString& RulerLabelText() const { return m_rulerLabel; }

signals:
    void PointerMoved(ferrano::WorldPoint point);
    void PointerLeft();
    void FieldComputed();
    void RulerMoved(ferrano::Ruler ruler);
    void RulerDismissed();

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

    // The ruler: each takes the event when it is the ruler's (a right
    // press, a move while the right button measures, its release); any
    // other press dismisses a ruler shown.
    bool RulerPress(const QMouseEvent* event);
    bool RulerMove(const QMouseEvent* event);
    bool RulerRelease(const QMouseEvent* event);
    // Escape: true when there was a ruler to dismiss.
    bool DismissRuler();
    void PaintShownRuler(QPainter& painter);
    // A right click that did not drag: the editing menu goes here.
    void ShowContextMenu(QPointF pixel);

    MapScene m_scene;
    bool m_hasScene = false;
    MapView m_view;
    bool m_fitted = true; // the view follows the model's default
    MapField m_field;
    bool m_stale = true; // m_field is not of the present view
    bool m_dragging = false;
    QPointF m_dragFrom;

    enum class RulerState { Idle, Pressed, Measuring };
    RulerState m_rulerState = RulerState::Idle;
    QPointF m_rulerPress;
    std::optional<Ruler> m_ruler;
    QString m_rulerLabel;
};

} // namespace ferrano
