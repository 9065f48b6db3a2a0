#include "map/FloorPlanPicture.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTransform>

namespace ferrano {

namespace {

class RasterPlan : public FloorPlanPicture {
public:
    explicit RasterPlan(QImage image) : m_image(std::move(image)) {}

    QSizeF Size() const override { return QSizeF(m_image.size()); }

    void Paint(QPainter& painter, const QTransform& toDevice, double opacity) const override
    {
        painter.save();
        painter.setTransform(toDevice);
        painter.setOpacity(opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPointF(0.0, 0.0), m_image);
        painter.restore();
    }

private:
    QImage m_image;
};

} // namespace

FloorPlanLoad LoadFloorPlanPicture(const QString& path)
{
    if (!QFileInfo::exists(path)) return FloorPlanProblem{FloorPlanProblem::Kind::Missing, {}, 0.0};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return FloorPlanProblem{FloorPlanProblem::Kind::NotAPicture, reader.errorString(), 0.0};
    const QSize size = reader.size();
    const double pixels = static_cast<double>(size.width()) * static_cast<double>(size.height());
    if (pixels > MaxFloorPlanPixels) return FloorPlanProblem{FloorPlanProblem::Kind::TooLarge, {}, pixels};
    QImage image;
    if (!reader.read(&image)) return FloorPlanProblem{FloorPlanProblem::Kind::Unreadable, reader.errorString(), 0.0};
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return FloorPlanProblem{FloorPlanProblem::Kind::Empty, {}, 0.0};
    return std::shared_ptr<const FloorPlanPicture>(std::make_shared<RasterPlan>(std::move(image)));
}

QTransform PlanToDevice(const FloorPlan& plan, const QTransform& worldToDevice)
{
    const PlanPoint origin = PlanToWorld(plan, {0.0, 0.0});
    const PlanPoint alongX = PlanToWorld(plan, {1.0, 0.0});
    const PlanPoint alongY = PlanToWorld(plan, {0.0, 1.0});
    const QTransform planToWorld(alongX.X - origin.X, alongX.Y - origin.Y, alongY.X - origin.X, alongY.Y - origin.Y,
                                 origin.X, origin.Y);
    return planToWorld * worldToDevice;
}

} // namespace ferrano
