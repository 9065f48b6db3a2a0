#include "ui/MapCanvas.h"

#include "lang/TextConversion.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMenu>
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
// A press this near the last one, without the pointer leaving in between,
// is on the same spot: it takes the next handle stacked there.
constexpr double SameSpotPixels = 2.0;

} // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setCursor(Qt::CrossCursor);
    // Delete and Escape reach the canvas once it was clicked; the right
    // button's release shows the canvas' own menu, not Qt's.
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void MapCanvas::SetScene(const MapScene& scene)
{
    // Another model may stack other handles at the spot.
    if (!(scene.Settings == m_model)) m_stack.reset();
    m_scene = scene;
    m_model = scene.Settings;
    m_hasScene = true;
    // A drag's preview is of the model replaced: the drag ends.
    m_drag = DragKind::None;
    m_pending.reset();
    KeepValidTargets(m_committing);
    if (m_fitted) Fit();
    Invalidate();
}

void MapCanvas::Fit()
{
    m_fitted = true;
    if (m_hasScene) m_view = MapView(DesignWorld(m_scene), MapArea());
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
    const MapTarget& marked = m_drag == DragKind::Loop ? m_dragged : m_hovered;
    PaintEditMarks(painter, m_view, m_scene.Settings, {marked, m_selected, m_drag != DragKind::None});
    PaintShownRuler(painter);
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
    // A second button pressed during a pan, drag or ruler is not a new
    // gesture: the one going on ends with its own button's release.
    if (event->buttons() & ~event->button()) return;
    m_pressPicked = PickPress(event);
    if (m_pressPicked) return;
    if (RulerPress(event)) return;
    if (event->button() != Qt::LeftButton) return;
    if (EditPress(event)) return;
    m_dragging = true;
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (RulerMove(event)) return;
    if (m_drag != DragKind::None) {
        EditMove(event);
        return;
    }
    if (!m_dragging) Hover(event->position());
    if (m_dragging) {
        m_fitted = false;
        m_view.Pan(event->position() - m_dragFrom);
        m_dragFrom = event->position();
        m_stale = true;
        update();
    }
    if (!m_dragging && m_hovered.Hit()) emit HandlePointed(m_hovered);
    else if (MapArea().contains(event->position()) && m_view.IsUsable())
        emit PointerMoved(m_view.ToWorld(event->position()));
    else emit PointerLeft();
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (RulerRelease(event)) return;
    if (event->button() != Qt::LeftButton) return;
    if (m_drag != DragKind::None) {
        EditRelease(event->position());
        return;
    }
    if (!m_dragging) return;
    m_dragging = false;
    setCursor(Qt::CrossCursor);
    Invalidate();
}

void MapCanvas::leaveEvent(QEvent*)
{
    if (m_drag == DragKind::None && m_hovered.Hit()) {
        m_hovered = {};
        update();
    }
    emit PointerLeft();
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
    if (m_rulerState == RulerState::Idle || !(event->buttons() & Qt::RightButton)) return false;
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

// ---- Editing ---------------------------------------------------------------

void MapCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The platform sends the second press before the double-click: when
    // that press picked a point, the double-click belongs to the picking.
    if (IsPicking() || m_pressPicked) return;
    if (event->button() == Qt::LeftButton) InsertPointAt(event->position(), event->modifiers());
}

void MapCanvas::keyPressEvent(QKeyEvent* event)
{
    if (PickKey(event)) return;
    if (event->key() == Qt::Key_Escape && m_drag != DragKind::None) {
        CancelDrag();
        return;
    }
    if (event->key() == Qt::Key_Escape && DismissRuler()) return;
    if (event->key() == Qt::Key_Delete && m_drag == DragKind::None) {
        DeleteSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MapCanvas::KeepValidTargets(bool ownEdit)
{
    // A point the model no longer has, or no longer shows, is not marked.
    // A model from elsewhere (another design, undo) keeps only a point that
    // is still where it was: the same number may now be another point.
    const auto valid = [&](MapTarget& target) {
        if (target.What != MapTarget::Kind::AngularPoint) return true;
        if (target.Loop >= ShownLoops(m_model)) return false;
        const std::optional<WorldPoint> at = HandlePosition(m_model, target);
        if (!at) return false;
        if (!ownEdit && (at->X != target.At.X || at->Y != target.At.Y)) return false;
        target.At = *at;
        return true;
    };
    if (!valid(m_selected)) m_selected = {};
    if (!valid(m_hovered)) m_hovered = {};
}

bool MapCanvas::EditPress(QMouseEvent* event)
{
    if (!m_hasScene || !m_view.IsUsable()) return false;
    const QPointF pixel = event->position();
    const bool wholeLoop = event->modifiers().testFlag(Qt::ControlModifier);
    const MapTarget target = PressedTarget(pixel, wholeLoop);
    m_selected = target.What == MapTarget::Kind::AngularPoint ? target : MapTarget{};
    update();
    if (!target.Hit()) return false;
    if (target.What == MapTarget::Kind::AngularPoint || target.What == MapTarget::Kind::Loop)
        m_preferredLoop = target.Loop;
    if (!wholeLoop) emit HandlePointed(target);
    m_drag = wholeLoop ? DragKind::Loop : DragKind::Handle;
    m_dragged = target;
    m_hovered = wholeLoop ? MapTarget{} : target;
    m_pressed = m_view.ToWorld(pixel);
    m_pressPixel = pixel;
    m_pending.reset();
    m_refusal = EditRefusal::None;
    setCursor(Qt::ClosedHandCursor);
    return true;
}

void MapCanvas::EditMove(QMouseEvent* event)
{
    const WorldPoint pointer = m_view.ToWorld(WithinMap(event->position()));
    const double dx = pointer.X - m_pressed.X, dy = pointer.Y - m_pressed.Y;
    LoopEdit edit;
    if (m_drag == DragKind::Loop) {
        const double step = event->modifiers().testFlag(Qt::ShiftModifier) ? 0.0 : m_snapStep;
        edit = {LoopEdit::Kind::MoveLoop, m_dragged.Loop, 0, {Snapped(dx, step), Snapped(dy, step)}};
    } else {
        // The handle keeps its offset from the pointer, and stays in view.
        const QPointF moved = WithinMap(m_view.ToPixel({m_dragged.At.X + dx, m_dragged.At.Y + dy}));
        edit = MoveHandle(m_dragged,
                          InView(SnappedPoint(m_view.ToWorld(moved), event->modifiers()), event->modifiers()));
    }
    CalcSettings preview = m_model;
    m_refusal = Apply(preview, edit);
    if (m_refusal == EditRefusal::None) {
        m_pending = edit;
        m_scene.Settings = std::move(preview);
        Invalidate();
    }
    emit DragMoved(m_dragged, {edit.To.X, edit.To.Y});
}

void MapCanvas::EditRelease(QPointF pixel)
{
    const std::optional<LoopEdit> edit = m_pending;
    const EditRefusal refusal = m_refusal;
    const bool handle = m_drag == DragKind::Handle;
    const MapTarget dropped = m_dragged;
    CancelDrag();
    if (refusal != EditRefusal::None) {
        emit EditRefused(refusal);
        return;
    }
    if (edit) Commit(*edit);
    if (handle) {
        // The handle stays under the hand where it landed (snapped, kept in
        // view), which may be a little off the pointer: the status line
        // names it at its own place.
        if (const std::optional<WorldPoint> at = HandlePosition(m_model, dropped)) {
            m_hovered = dropped;
            m_hovered.At = *at;
            update();
            emit HandlePointed(m_hovered);
            return;
        }
    }
    // The status line goes back to the field under the pointer.
    if (MapArea().contains(pixel) && m_view.IsUsable()) emit PointerMoved(m_view.ToWorld(pixel));
}

void MapCanvas::CancelDrag()
{
    const bool previewed = m_pending.has_value();
    m_drag = DragKind::None;
    m_pending.reset();
    m_refusal = EditRefusal::None;
    m_scene.Settings = m_model;
    setCursor(m_hovered.Hit() ? Qt::PointingHandCursor : Qt::CrossCursor);
    if (previewed) Invalidate();
    else update();
}

bool MapCanvas::Commit(const LoopEdit& edit)
{
    CalcSettings changed = m_model;
    if (const EditRefusal refusal = Apply(changed, edit); refusal != EditRefusal::None) {
        emit EditRefused(refusal);
        return false;
    }
    if (changed == m_model || !m_commit) return false;
    // The view stays where the user works rather than fitting the new model.
    m_fitted = false;
    m_committing = true;
    const bool committed = m_commit(edit);
    m_committing = false;
    return committed;
}

void MapCanvas::PreferLoop(int loop)
{
    m_preferredLoop = loop;
    m_stack.reset();
}

bool MapCanvas::OnStack(QPointF pixel, bool wholeLoops) const
{
    return m_stack && m_stack->WholeLoops == wholeLoops && QLineF(m_stack->Pixel, pixel).length() <= SameSpotPixels;
}

MapTarget MapCanvas::PressedTarget(QPointF pixel, bool wholeLoops)
{
    if (OnStack(pixel, wholeLoops)) {
        m_stack->Taken = (m_stack->Taken + 1) % m_stack->Targets.size();
        return m_stack->Targets[m_stack->Taken];
    }
    std::vector<MapTarget> targets = wholeLoops ? LoopsAt(m_view, m_model, pixel, m_preferredLoop)
                                                : HandlesAt(m_view, m_model, pixel, m_preferredLoop);
    if (targets.empty()) {
        m_stack.reset();
        return {};
    }
    m_stack = TargetStack{pixel, wholeLoops, std::move(targets), 0};
    return m_stack->Targets.front();
}

MapTarget MapCanvas::HandleUnder(QPointF pixel) const
{
    if (!m_hasScene) return {};
    if (OnStack(pixel, false)) return m_stack->Targets[m_stack->Taken];
    return HandleAt(m_view, m_model, pixel, m_preferredLoop);
}

void MapCanvas::Hover(QPointF pixel)
{
    if (m_stack && QLineF(m_stack->Pixel, pixel).length() > SameSpotPixels) m_stack.reset();
    const MapTarget hovered = HandleUnder(pixel);
    setCursor(hovered.Hit() ? Qt::PointingHandCursor : Qt::CrossCursor);
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    update();
}

void MapCanvas::InsertPointAt(QPointF pixel, Qt::KeyboardModifiers modifiers)
{
    if (!m_hasScene || HandleUnder(pixel).Hit()) return;
    const MapTarget side = SegmentAt(m_view, m_model, pixel);
    if (!side.Hit()) return;
    const LoopEdit edit{LoopEdit::Kind::InsertPoint, side.Loop, side.Index, SnappedPoint(side.At, modifiers)};
    // The new point is selected: Delete takes it away again.
    if (Commit(edit)) m_selected = {MapTarget::Kind::AngularPoint, side.Loop, side.Index + 1, {edit.To.X, edit.To.Y}};
    KeepValidTargets(true);
    update();
}

void MapCanvas::DeleteSelected()
{
    if (m_selected.What != MapTarget::Kind::AngularPoint) return;
    if (Commit({LoopEdit::Kind::DeletePoint, m_selected.Loop, m_selected.Index, {}})) m_selected = {};
    update();
}

void MapCanvas::ShowContextMenu(QPointF pixel)
{
    if (!m_hasScene || m_drag != DragKind::None || m_dragging) return;
    const MapTarget handle = HandleUnder(pixel);
    const MapTarget point = handle.What == MapTarget::Kind::AngularPoint ? handle : MapTarget{};
    if (point.Hit()) m_selected = point;
    // The loop meant: the point's, the side's or the one the pointer is in;
    // with one loop shown, that one.
    int loop = point.Hit() ? point.Loop : -1;
    for (const MapTarget& found : {SegmentAt(m_view, m_model, pixel), LoopAt(m_view, m_model, pixel, m_preferredLoop)})
        if (loop < 0 && found.Hit()) loop = found.Loop;
    if (loop < 0 && ShownLoops(m_model) == 1) loop = 0;
    const LoopEdit deletion{LoopEdit::Kind::DeletePoint, point.Loop, point.Index, {}};
    const LoopEdit closing{LoopEdit::Kind::CloseLoop, loop, 0, {}};
    const auto accepted = [&](const LoopEdit& edit) {
        CalcSettings check = m_model;
        return Apply(check, edit) == EditRefusal::None;
    };
    update();
    QMenu menu(this);
    QAction* deletePoint = menu.addAction(FromUtf8(m_editTexts.DeletePoint));
    deletePoint->setObjectName(QStringLiteral("DeletePoint1"));
    deletePoint->setEnabled(point.Hit() && accepted(deletion));
    QAction* closeLoop = menu.addAction(FromUtf8(m_editTexts.CloseLoop));
    closeLoop->setObjectName(QStringLiteral("CloseLoop1"));
    closeLoop->setEnabled(loop >= 0 && accepted(closing));
    // What was triggered counts, by the pointer or otherwise.
    const QAction* chosen = nullptr;
    connect(&menu, &QMenu::triggered, this, [&chosen](const QAction* action) { chosen = action; });
    menu.exec(mapToGlobal(pixel.toPoint()));
    if (chosen == deletePoint && Commit(deletion)) m_selected = {};
    else if (chosen == closeLoop) Commit(closing);
    update();
}

AngularPoint MapCanvas::SnappedPoint(WorldPoint point, Qt::KeyboardModifiers modifiers) const
{
    const double step = modifiers.testFlag(Qt::ShiftModifier) ? 0.0 : m_snapStep;
    return Snapped(AngularPoint{point.X, point.Y}, step);
}

AngularPoint MapCanvas::InView(AngularPoint point, Qt::KeyboardModifiers modifiers) const
{
    // Snapping a point at the edge may take it out of view: the step
    // before it is in.
    const double step = modifiers.testFlag(Qt::ShiftModifier) ? 0.0 : m_snapStep;
    const WorldRect visible = m_view.Visible();
    const auto inside = [step](double value, double low, double high) {
        if (value > high) return step > 0.0 ? Snapped(value - step, step) : high;
        if (value < low) return step > 0.0 ? Snapped(value + step, step) : low;
        return value;
    };
    return {inside(point.X, visible.Left, visible.Right), inside(point.Y, visible.Bottom, visible.Top)};
}

QPointF MapCanvas::WithinMap(QPointF pixel) const
{
    const QRectF area = MapArea();
    return {std::clamp(pixel.x(), area.left(), area.right()), std::clamp(pixel.y(), area.top(), area.bottom())};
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

void MapCanvas::CancelPicking()
{
    if (!IsPicking()) return;
    m_pickCount = 0;
    m_pickDone = nullptr;
    m_picked.clear();
    update();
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
