#pragma once

// A PNG or JPEG file's structure walked before its picture is decoded: a
// file that ends before its picture does is told apart from one whose
// data is damaged, and neither reaches the decoders, whose complaints are
// no message for the user.

#include <QByteArrayView>

namespace ferrano {

enum class RasterShape {
    Whole,    // every part the picture needs is there
    CutShort, // the file ends before the picture does
    Damaged,  // a part is there but broken
};

// The shape of a PNG file's bytes: its chunks up to the end chunk, each
// within the file, the critical ones with their checksums right.
RasterShape PngShape(QByteArrayView bytes);

// The shape of a JPEG file's bytes: its segments and compressed data up
// to the end-of-picture marker.
RasterShape JpegShape(QByteArrayView bytes);

} // namespace ferrano
