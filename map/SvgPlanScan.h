#pragma once

// An SVG floor plan looked over before the SVG module reads it: the
// module follows stylesheet instructions and would follow whatever else
// points out of the document, and it spends seconds on a huge one. The
// look-over reads the document as the module reads it (the same XML
// reader, prefixes by their written names) and stops at the first thing
// that would make the module open another file, at more elements than a
// plan may have, or at more pixels than a plan may have. Before that, an
// element with more attributes than a plan's may have is found on the
// bytes alone, since the reader itself would spend long on it.

#include "map/FloorPlanPicture.h"

#include <QByteArray>

#include <optional>

namespace ferrano {

// Whether the start of a file is an XML document whose root element is
// svg.
bool LooksLikeSvg(const QByteArray& start);

// What keeps the SVG document from being read by the SVG module, or
// nothing when it may be.
std::optional<FloorPlanProblem> SvgProblem(const QByteArray& document);

} // namespace ferrano
