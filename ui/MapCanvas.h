#pragma once

// The field map window's picture: the map of the model at the widget's own
// resolution with its colour bar beside it. The wheel zooms around the
// cursor, a drag pans, and the world point under the cursor is reported.
// A drag with the right button measures a distance with a ruler.
// The loops are edited on it, always: a handle (angular point, grid corner,
// measure point) is dragged, a loop moved with Ctrl, a point inserted by a
// double-click on a side and deleted with Delete or the context menu. While
// a drag goes on the canvas draws a preview; on release it hands the one
// edit to the window, which commits it to the design and shows the result.

#include "map/MapEditing.h"
#include "map/MapPicture.h"
#include "map/MapReading.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace ferrano {

class MapCanvas : public QWidget {
    Q_OBJECT

public:
    explicit MapCanvas(QWidget* parent = nullptr);

    // What to draw. The field is computed again at the next paint.
    void SetScene(const MapScene& scene);
    // Back to the view of the whole design (plan, loops, listening area);
    // a model that changes while the view is fitted is fitted again.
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
    // Editing: where an accepted edit goes (none: the map is only looked
    // at), the step drags snap to (0: free), the texts of the context menu.
    // commit answers whether the model took the edit.
    void SetCommitEdit(std::function<bool(const LoopEdit&)> commit) { m_commit = std::move(commit); }
    void SetSnapStep(double metres) { m_snapStep = metres; }
    void SetEditTexts(const MapEditTexts& texts) { m_editTexts = texts; }
    const MapTarget& Selected() const { return m_selected; }
    // The loop (from 0) whose points a press takes first where points of
    // both lie at one spot: the loop of the main window's tab, or the one
    // last touched on the map.
    void PreferLoop(int loop);
    int PreferredLoop() const { return m_preferredLoop; }
    // Lets the user click count points of the map (a calibration's two):
    // meanwhile a left click picks a point instead of panning and the
    // points picked are marked. done gets them in the order clicked, or
    // fewer when Escape cancels.
    void PickPoints(int count, std::function<void(std::vector<WorldPoint>)> done);
    bool IsPicking() const { return m_pickCount > 0; }
    // Ends a picking without calling its done: what it was for is gone.
    void CancelPicking();

signals:
    void PointerMoved(ferrano::WorldPoint point);
    void PointerLeft();
    void FieldComputed();
    void RulerMoved(ferrano::Ruler ruler);
    void RulerDismissed();
    // A handle dragged to at, or a loop by the distance at.
    void DragMoved(const ferrano::MapTarget& dragged, ferrano::WorldPoint at);
    // The pointer is on a handle, a press took it, or it was dropped: the
    // status line names it at its place in the model (not the pointer's).
    void HandlePointed(const ferrano::MapTarget& handle);
    void EditRefused(ferrano::EditRefusal why);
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
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Editing.
    enum class DragKind { None, Handle, Loop }; // panning is m_dragging
    bool EditPress(QMouseEvent* event);
    void EditMove(QMouseEvent* event);
    void EditRelease(QPointF pixel);
    void CancelDrag();
    void Hover(QPointF pixel);
    // The handle, or with wholeLoops the loop, a press at pixel takes: the
    // next of those stacked there when the last press of its kind was on
    // the same spot, else the front one.
    MapTarget PressedTarget(QPointF pixel, bool wholeLoops);
    // The handle at pixel a press took last, or the one it would take.
    MapTarget HandleUnder(QPointF pixel) const;
    bool OnStack(QPointF pixel, bool wholeLoops) const;
    // A right click that did not drag: delete point, close the loop.
    void ShowContextMenu(QPointF pixel);
    void DeleteSelected();
    void InsertPointAt(QPointF pixel, Qt::KeyboardModifiers modifiers);
    // Commits edit when the model accepts it; otherwise says why.
    bool Commit(const LoopEdit& edit);
    AngularPoint SnappedPoint(WorldPoint point, Qt::KeyboardModifiers modifiers) const;
    AngularPoint InView(AngularPoint point, Qt::KeyboardModifiers modifiers) const;
    QPointF WithinMap(QPointF pixel) const;
    // ownEdit: the model comes from this canvas' own commit.
    void KeepValidTargets(bool ownEdit);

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
    // Editing.
    CalcSettings m_model; // as the window gave it; m_scene.Settings is a preview while a drag goes on
    std::function<bool(const LoopEdit&)> m_commit;
    bool m_committing = false; // the model shown next is of this canvas' commit
    double m_snapStep = DefaultSnapStep;
    MapEditTexts m_editTexts;
    MapTarget m_hovered;
    MapTarget m_selected;
    DragKind m_drag = DragKind::None;
    MapTarget m_dragged;  // the handle or loop dragged
    WorldPoint m_pressed; // where the drag began, in the world
    QPointF m_pressPixel;
    std::optional<LoopEdit> m_pending;         // the edit the drag makes so far
    EditRefusal m_refusal = EditRefusal::None; // of the last place dragged to
    int m_preferredLoop = 0;
    // The handles (or loops) at the spot pressed last, and the one taken;
    // it ends when the pointer leaves the spot or the model changes.
    struct TargetStack {
        QPointF Pixel;
        bool WholeLoops = false;
        std::vector<MapTarget> Targets;
        std::size_t Taken = 0;
    };
    std::optional<TargetStack> m_stack;
    // Picking points: the press or key is the picking's when true.
    bool PickPress(QMouseEvent* event);
    bool PickKey(QKeyEvent* event);
    void FinishPicking();
    void PaintPickedPoints(QPainter& painter) const;
    bool m_pressPicked = false; // the last press picked a point
    int m_pickCount = 0;        // points still to be picked in all; 0: not picking
    std::vector<WorldPoint> m_picked;
    std::function<void(std::vector<WorldPoint>)> m_pickDone;
};

} // namespace ferrano
