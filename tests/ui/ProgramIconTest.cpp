#include "ui/ProgramIcon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace ferrano {
namespace {

// The icon is drawn from the compiled-in SVG at each size, not scaled from
// one: the picture shows (the loop's tile is opaque in the middle) and its
// rounded corners stay transparent, at the smallest size and the largest.
TEST(ProgramIcon, IsTheSvgDrawnAtEverySize)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), ProgramIconSizes());
    for (const QSize& size : {QSize(16, 16), QSize(256, 256)}) {
        const QImage image = icon.pixmap(size).toImage();
        ASSERT_EQ(image.size(), size);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size.width();
        EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255) << size.width();
    }
}

} // namespace
} // namespace ferrano
