/*
 * Frames a design in metres and maps that world onto pixels. DefaultWorld and DesignWorld gather
 * the model's points (the listening area's start and final corners, the measure point, each active
 * loop's outline and, for a design, the plan's corners), and Framed boxes them with a margin,
 * giving an all-NaN rectangle when any value is not finite. A MapView built from such a rectangle
 * keeps a world centre and one scale; ZoomAround and Pan change those two only while IsUsable
 * holds, and ToPixel and ToWorld invert each other through them.
 */
#include "map/MapView.h"

#include "map/FloorPlanPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ferrano {

namespace {

// Zoom stays within these scales: beyond them a map shows nothing useful,
// and the arithmetic of the view stays far from overflow.
constexpr double SmallestScale = 1e-6; // pixels per metre
constexpr double LargestScale = 1e7;

void Include(WorldRect& box, double x, double y)
{
    box.Left = std::min(box.Left, x);
    box.Right = std::max(box.Right, x);
    box.Bottom = std::min(box.Bottom, y);
    box.Top = std::max(box.Top, y);
}

bool Finite(double value)
{
    return std::isfinite(value);
}

// A rectangle no view can show.
WorldRect NoWorld()
{
    // NaN makes every comparison false, so a view built from this rectangle gets a NaN scale,
    // fails IsUsable, and zoom and pan leave it alone.
    const double none = std::numeric_limits<double>::quiet_NaN();
    return {none, none, none, none};
}

} // namespace

int OutlinePointCount(const LoopSettings& loop)
{
    // Clamped to the stored points: a count of 4 with 10 points gives 5, with 3 points gives 3,
    // and a negative count gives 0.
    return std::clamp(loop.AngularPointCount + 1, 0, static_cast<int>(loop.AngularPoints.size()));
}

namespace {

std::vector<WorldPoint> DefaultPoints(const CalcSettings& settings)
{
    std::vector<WorldPoint> points = {{settings.StartX, settings.StartY},
                                      {settings.FinalX, settings.FinalY},
                                      {settings.MeasurePointX, settings.MeasurePointY}};
    const int loops = settings.TwoLoops ? 2 : 1;
    for (int loop = 0; loop < loops; ++loop) {
        const LoopSettings& outline = settings.Loops[static_cast<std::size_t>(loop)];
        for (int i = 0; i < OutlinePointCount(outline); ++i) {
            const AngularPoint& point = outline.AngularPoints[static_cast<std::size_t>(i)];
            points.push_back({point.X, point.Y});
        }
    }
    return points;
}

// The points' bounding box with a margin of 15 % of its larger side, at
// least 2 m, on every side.
WorldRect Framed(const std::vector<WorldPoint>& points)
{
    // Seeded from the first point, which exists because DefaultPoints always returns at least
    // three.
    WorldRect box{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const WorldPoint& point : points) {
        if (!Finite(point.X) || !Finite(point.Y)) return NoWorld();
        Include(box, point.X, point.Y);
    }
    // Example: a 10 m by 4 m box gets max(1.5, 2) = 2 m on each side; a 20 m box gets 3 m.
    const double margin = std::max(0.15 * std::max(box.Width(), box.Height()), 2.0);
    const WorldRect world{box.Left - margin, box.Bottom - margin, box.Right + margin, box.Top + margin};
    // Finite points can still overflow to infinity once the margin is added or the sides are
    // subtracted.
    if (!Finite(world.Width()) || !Finite(world.Height())) return NoWorld();
    return world;
}

} // namespace

WorldRect DefaultWorld(const CalcSettings& settings)
{
    return Framed(DefaultPoints(settings));
}

WorldRect DesignWorld(const CalcSettings& settings, QSizeF planPictureSize)
{
    std::vector<WorldPoint> points = DefaultPoints(settings);
    const std::vector<PlanPoint> corners = PlanCornersInWorld(settings.Plan, planPictureSize);
    // A plan placed beyond numbers would leave no view at all: the design
    // is framed without it.
    const bool finite = std::all_of(corners.begin(), corners.end(), [](PlanPoint corner) {
        // If any corner is not finite the plan is left out entirely, so Framed still frames the
        // rest instead of returning the NaN rectangle.
        return Finite(corner.X) && Finite(corner.Y);
    });
    if (finite)
        for (const PlanPoint corner : corners) points.push_back({corner.X, corner.Y});
    return Framed(points);
}

MapView::MapView(const WorldRect& world, const QRectF& pixels)
    : m_pixels(pixels), m_centre{(world.Left + world.Right) / 2.0, (world.Bottom + world.Top) / 2.0}
{
    // The smaller ratio makes the whole world fit: 20 m by 10 m into 800 by 600 pixels gives
    // min(40, 60) = 40 px/m, leaving 15 m of height shown for 10 m of world.
    m_scale = std::min(pixels.width() / world.Width(), pixels.height() / world.Height());
}

QPointF MapView::ToPixel(WorldPoint point) const
{
    const QPointF middle = m_pixels.center();
    // Y is negated because world Y points up and pixel Y points down.
    return {middle.x() + (point.X - m_centre.X) * m_scale, middle.y() - (point.Y - m_centre.Y) * m_scale};
}

WorldPoint MapView::ToWorld(QPointF pixel) const
{
    const QPointF middle = m_pixels.center();
    return {m_centre.X + (pixel.x() - middle.x()) / m_scale, m_centre.Y - (pixel.y() - middle.y()) / m_scale};
}

void MapView::ZoomAround(QPointF pixel, double factor)
{
    // Zero, negative, NaN or infinite factors are ignored, as is any zoom on an unusable view.
    if (!(factor > 0.0) || !Finite(factor) || !IsUsable()) return;
    const WorldPoint fixed = ToWorld(pixel);
    m_scale = std::clamp(m_scale * factor, SmallestScale, LargestScale);
    // Put the fixed world point back under the pixel.
    const QPointF middle = m_pixels.center();
    m_centre.X = fixed.X - (pixel.x() - middle.x()) / m_scale;
    m_centre.Y = fixed.Y + (pixel.y() - middle.y()) / m_scale;
}

void MapView::Pan(QPointF delta)
{
    if (!IsUsable()) return;
    // Dragging 10 pixels right at 40 px/m moves the centre 0.25 m left, so the picture follows the
    // cursor; Y's sign is opposite for the flipped axis.
    m_centre.X -= delta.x() / m_scale;
    m_centre.Y += delta.y() / m_scale;
}

void MapView::SetPixels(const QRectF& pixels)
{
    m_pixels = pixels;
}

WorldRect MapView::Visible() const
{
    const WorldPoint topLeft = ToWorld(m_pixels.topLeft());
    const WorldPoint bottomRight = ToWorld(m_pixels.bottomRight());
    // The top-left pixel gives the world's left and top, the bottom-right its right and bottom,
    // because Y is flipped.
    return {topLeft.X, bottomRight.Y, bottomRight.X, topLeft.Y};
}

bool MapView::IsUsable() const
{
    // The last two terms require the centre plus a whole pixel extent in metres to stay finite, so
    // conversions across the rectangle do not overflow.
    return Finite(m_scale) && m_scale > 0.0 && Finite(m_centre.X) && Finite(m_centre.Y) && !m_pixels.isEmpty()
        && Finite(m_centre.X + m_pixels.width() / m_scale) && Finite(m_centre.Y + m_pixels.height() / m_scale);
}

} // namespace ferrano
