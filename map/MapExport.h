#pragma once

// The field map as a file: a PNG of a chosen size or an A4 PDF page, each
// encoded whole in memory and then written whole or not at all.

#include "map/MapPicture.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace ferrano {

// The size an exported picture has unless the user chooses another.
inline constexpr QSize DefaultExportSize{1600, 1200};
// Sizes a user may choose, each side: below 300 pixels a side the title
// block, legend and figures leave the map no room even in the smallest
// type (a long strip of 200 pixels would still do, a square would not).
inline constexpr int SmallestExportSide = 300;
inline constexpr int LargestExportSide = 8000;
// A PDF or a printed page computes its map at most this many points a
// side and scales it, which paper cannot tell apart.
inline constexpr int PrintedMapSide = 1200;

// A font for a page of this size in device pixels: the size the interface
// font has on a window of about 900 pixels, for a page of 4 : 3 or
// wider; a narrower page takes it from its width.
QFont PageFont(const QFont& interfaceFont, QSizeF page);

// scene.Font is replaced by one sized for the picture.
QByteArray MapPng(QSize size, const WorldRect& world, MapScene scene);
QByteArray MapPdf(const WorldRect& world, MapScene scene, const QString& title);

} // namespace ferrano
