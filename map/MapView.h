#pragma once

// Which part of the measure plane a map shows and where: a world rectangle
// in metres (Y up) mapped onto a pixel rectangle (Y down) at one scale for
// both axes, centred. Zoom keeps the point under the cursor in place.

#include "core/LoopModel.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace ferrano {

struct WorldPoint {
    double X = 0.0, Y = 0.0; // m
};

struct WorldRect {
    double Left = 0.0, Bottom = 0.0, Right = 0.0, Top = 0.0; // m

    double Width() const { return Right - Left; }
    double Height() const { return Top - Bottom; }
    bool Contains(WorldPoint point) const
    {
        return point.X >= Left && point.X <= Right && point.Y >= Bottom && point.Y <= Top;
    }
};

// What a map shows by default: the listening area (the measure grid's
// rectangle), the active loops and the measure point, with a margin of 15 %
// of the larger side, at least 2 m, on every side. Non-finite when a
// co-ordinate is.
WorldRect DefaultWorld(const CalcSettings& settings);
// What a map of the whole design shows: the default world widened to hold
// the floor plan's picture, of planPictureSize units, as the model places
// it, with the same margin round all of it for the field that spills out.
// An empty size (no picture), no plan in the model, or a placement that
// is not finite adds nothing.
WorldRect DesignWorld(const CalcSettings& settings, QSizeF planPictureSize);

// The outline points of a loop as it is drawn: AngularPointCount + 1
// points, the last one closing it.
int OutlinePointCount(const LoopSettings& loop);

class MapView {
public:
    MapView() = default;
    // world whole and centred in pixels.
    MapView(const WorldRect& world, const QRectF& pixels);

    QPointF ToPixel(WorldPoint point) const;
    WorldPoint ToWorld(QPointF pixel) const;

    // Scales by factor (> 1 zooms in) around pixel, which keeps showing the
    // same world point.
    void ZoomAround(QPointF pixel, double factor);
    // Moves the picture by delta pixels, as a drag does.
    void Pan(QPointF delta);
    // Another pixel rectangle: the centre and the scale stay.
    void SetPixels(const QRectF& pixels);

    const QRectF& Pixels() const { return m_pixels; }
    double PixelsPerMetre() const { return m_scale; }
    // The world the pixel rectangle shows.
    WorldRect Visible() const;
    // True when the view maps a finite, non-empty world onto pixels.
    bool IsUsable() const;

private:
    QRectF m_pixels;
    WorldPoint m_centre;  // shown at the centre of m_pixels
    double m_scale = 1.0; // pixels per metre
};

} // namespace ferrano
