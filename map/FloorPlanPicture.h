#pragma once

// A floor plan's picture, read once from its file and drawn under the map
// at any scale: PNG and JPEG through the toolkit's image readers, SVG
// through its SVG module (drawn as vectors, sharp at every zoom). A
// picture is refused before it is decoded when it is larger than
// MaxFloorPlanPixels, so that a huge file neither hangs nor exhausts the
// memory.

#include "core/FloorPlan.h"
#include "map/MapView.h"

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <variant>

class QPainter;
class QTransform;

namespace ferrano {

// The most pixels a floor plan's picture may have (an SVG picture's
// default size counts as pixels too).
inline constexpr double MaxFloorPlanPixels = 100.0e6;
// The most bytes an SVG file may have, in MiB: its text is read whole.
inline constexpr double MaxSvgMebiBytes = 64.0;
// The most elements an SVG plan may have: five times a dense CAD drawing
// of a storey (20 000 lines). The SVG module spends some 7 s and 700 MB on
// a million, so they are counted before it reads any, and this many take
// it well under a second.
inline constexpr int MaxSvgElements = 100000;
// The most attributes one element of an SVG plan may have. Exported plans
// give an element a dozen or two (the root's namespaces among them); the
// XML reader checks each new attribute against the element's earlier ones,
// so tens of thousands on one element take it seconds. They are counted on
// the file's bytes before any reader sees them.
inline constexpr int MaxSvgAttributes = 256;

class FloorPlanPicture {
public:
    virtual ~FloorPlanPicture() = default;
    // The picture's size in its own units.
    virtual QSizeF Size() const = 0;
    // Draws the picture with toDevice taking its units to the device, at
    // opacity (0 to 1).
    virtual void Paint(QPainter& painter, const QTransform& toDevice, double opacity) const = 0;
};

// Why a picture was not read.
struct FloorPlanProblem {
    enum class Kind {
        Missing,    // no file at the path
        Unreadable, // Reason: the system's or the reader's words
        NotAPicture,
        TooLarge,          // Pixels: how many the picture has
        Empty,             // a picture of no size
        FileTooLarge,      // an SVG file over MaxSvgMebiBytes
        NotSelfContained,  // Reason: the address of a picture an SVG shows but does not hold as PNG or JPEG
        ReadsOutside,      // Reason: the markup by which an SVG would read something beyond its own file
        TooManyElements,   // an SVG with more than MaxSvgElements elements
        TooManyAttributes, // an SVG with an element of more than MaxSvgAttributes attributes
        SizeTooLarge,      // Reason: an SVG's size attribute, beyond any picture the SVG module takes
        CutShort,          // a PNG or JPEG file that ends before its picture does
        Damaged,           // a PNG or JPEG whose data does not decode
        NulInPath,         // a path holding a NUL character, which no file name holds
    };
    Kind Type = Kind::Unreadable;
    QString Reason;
    double Pixels = 0.0;
};

using FloorPlanLoad = std::variant<std::shared_ptr<const FloorPlanPicture>, FloorPlanProblem>;

// Reads the picture at path (a PNG, JPEG or SVG file, told by its
// content, not its name).
FloorPlanLoad LoadFloorPlanPicture(const QString& path);

// How many times SVG plans have been drawn from their vectors so far: a
// plan shown in a window is drawn once per view, not on every paint.
std::uint64_t SvgPlanRenders();

// The transform from the picture's units to a device's pixels for a plan
// placed as plan says, on a map whose metres go to pixels as
// worldToDevice does.
QTransform PlanToDevice(const FloorPlan& plan, const QTransform& worldToDevice);
// The same for the pixels of a map shown in view.
QTransform PlanToDevice(const FloorPlan& plan, const MapView& view);

} // namespace ferrano
