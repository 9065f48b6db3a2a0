#include "map/FloorPlanPicture.h"

#include "map/RasterPlanCheck.h"
#include "map/SvgPlanScan.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace ferrano {

namespace {

using Kind = FloorPlanProblem::Kind;

// An SVG document is text; one this large is no floor plan, and reading it
// whole would take the memory a refused picture must not.
constexpr qint64 MebiByte = qint64{1024} * 1024;
constexpr qint64 MaxSvgBytes = static_cast<qint64>(MaxSvgMebiBytes) * MebiByte;
// Where an SVG document shows itself: its root element within this much.
constexpr qint64 SvgSniffBytes = 4096;

FloorPlanProblem Problem(Kind kind, const QString& reason = {}, double pixels = 0.0)
{
    return {kind, reason, pixels};
}

// A raster picture with copies of half, a quarter, ... its size, so that a
// large plan shown small is drawn from the copy nearest the screen's
// pixels, fast and without the shimmer of skipped pixels.
class RasterPicture final : public FloorPlanPicture {
public:
    explicit RasterPicture(const QImage& image)
    {
        m_levels.push_back(image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                         : QImage::Format_RGB32));
        while (std::min(m_levels.back().width(), m_levels.back().height()) >= 2 * SmallestLevelSide) {
            const QImage& last = m_levels.back();
            m_levels.push_back(last.scaled(last.width() / 2, last.height() / 2, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation));
        }
    }

    QSizeF Size() const override { return m_levels.front().size(); }

    void Paint(QPainter& painter, const QTransform& toDevice, double opacity) const override
    {
        painter.save();
        painter.setTransform(toDevice, true);
        painter.setOpacity(opacity);
        // Smooth when scaled, so that thin lines do not break up.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(QPointF(0.0, 0.0), Size()), Level(painter.deviceTransform()));
        painter.restore();
    }

private:
    static constexpr int SmallestLevelSide = 8;

    // The smallest copy with at least one of its pixels to each pixel of
    // the device.
    const QImage& Level(const QTransform& unitsToDevice) const
    {
        const double pixelsPerUnit = std::sqrt(std::abs(unitsToDevice.determinant()));
        std::size_t level = 0;
        for (double step = 2.0; level + 1 < m_levels.size() && pixelsPerUnit * step <= 1.0; step *= 2.0) ++level;
        return m_levels[level];
    }

    std::vector<QImage> m_levels; // the picture first, then each half the one before
};

// How often an SVG plan was drawn from its vectors, for tests.
std::atomic<std::uint64_t> svgRenders{0};

// A window caches at most this many device pixels of an SVG plan (64 MB);
// a larger device (a huge PNG export) is drawn from the vectors.
constexpr double MaxCachedSvgPixels = 16.0e6;

// An SVG plan drawn from its vectors on printers and PDF files, so that
// they stay sharp at any resolution. On a raster device (the window, a
// PNG) the vectors of a detailed plan take longer than a frame to draw, so
// there the part that is visible on the device is drawn once, at the
// device's pixels, and kept until the view changes: editing the loops over
// the plan repaints from the kept picture.
class SvgPicture final : public FloorPlanPicture {
public:
    explicit SvgPicture(std::unique_ptr<QSvgRenderer> renderer) : m_renderer(std::move(renderer)) {}

    QSizeF Size() const override { return m_renderer->defaultSize(); }

    void Paint(QPainter& painter, const QTransform& toDevice, double opacity) const override
    {
        painter.save();
        painter.setTransform(toDevice, true);
        painter.setOpacity(opacity);
        if (!PaintCached(painter)) Render(painter, m_renderer.get(), Size());
        painter.restore();
    }

private:
    // The plan drawn on the device as the painter's transform places it,
    // through the kept picture; false when the device is no raster or too
    // large to keep.
    bool PaintCached(QPainter& painter) const
    {
        const QPaintEngine* engine = painter.paintEngine();
        if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()) return false;
        const QPaintDevice& device = *engine->paintDevice();
        // The whole device, not only the plan's box: a plan's lines may
        // reach beyond its edges, and its vectors draw them there.
        const QRect pixels(0, 0, device.width(), device.height());
        if (pixels.isEmpty()) return true;
        if (static_cast<double>(pixels.width()) * pixels.height() > MaxCachedSvgPixels) return false;
        const CacheKey key{painter.deviceTransform(), pixels.size(), painter.opacity(), painter.renderHints()};
        // A copy: the picture stays alive while drawn even if a paint
        // nested in this one replaced the cache.
        const QImage picture = CachedPicture(key);
        // Back to the device's own pixels (undoing its pixel ratio and a
        // widget's offset in its window), which the picture matches one to
        // one; the opacity is in the picture.
        const QTransform userToDevice = painter.worldTransform().inverted() * painter.deviceTransform();
        painter.setWorldTransform(userToDevice.inverted());
        painter.setOpacity(1.0);
        painter.drawImage(QPointF(0.0, 0.0), picture);
        return true;
    }

    // What a kept picture was drawn for. The opacity is drawn into it, so
    // that overlapping shapes combine as they do when drawn one by one.
    struct CacheKey {
        QTransform UnitsToPixels;
        QSize Pixels;
        double Opacity = 1.0;
        QPainter::RenderHints Hints;
        bool operator==(const CacheKey&) const = default;
    };

    const QImage& CachedPicture(const CacheKey& key) const
    {
        if (m_cache.Picture.isNull() || !(m_cache.Key == key)) {
            QImage picture(key.Pixels, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter drawer(&picture);
            drawer.setRenderHints(key.Hints);
            drawer.setTransform(key.UnitsToPixels);
            drawer.setOpacity(key.Opacity);
            Render(drawer, m_renderer.get(), Size());
            drawer.end();
            m_cache = {std::move(picture), key};
        }
        return m_cache.Picture;
    }

    static void Render(QPainter& painter, QSvgRenderer* renderer, QSizeF size)
    {
        ++svgRenders;
        renderer->render(&painter, QRectF(QPointF(0.0, 0.0), size));
    }

    // The plan as last drawn on a raster device, in the device's pixels.
    struct Cache {
        QImage Picture;
        CacheKey Key;
    };

    // Rendering is not const in the toolkit's eyes, though it changes
    // nothing the picture shows.
    std::unique_ptr<QSvgRenderer> m_renderer;
    // Filled while painting through a const picture shared between maps.
    // The program paints only from the GUI thread, so no lock guards it;
    // a paint nested in another (one thread) may replace it, which is why
    // the picture is copied before it is drawn.
    mutable Cache m_cache;
};

double Pixels(QSizeF size)
{
    return size.width() * size.height();
}

// What is wrong with a picture of size, told before it is decoded.
std::optional<FloorPlanProblem> SizeProblem(QSizeF size)
{
    if (Pixels(size) > MaxFloorPlanPixels) return Problem(Kind::TooLarge, {}, Pixels(size));
    if (size.isEmpty()) return Problem(Kind::Empty);
    return std::nullopt;
}

// While alive, the picture readers' own complaints (the image readers',
// the decoders' they pass on, the SVG module's) stay off the terminal: the
// program says what is wrong in its own words. Every other category, the
// program's own among them, is left as it was.
class QuietPictureReaders {
public:
    QuietPictureReaders()
    {
        const std::lock_guard lock(mutex);
        if (depth++ != 0) return;
        // Installing the filter runs it over every category, and another
        // thread may run it on a category it creates the moment it is in
        // place, so the filter it chains to is only ever read and written
        // atomically. The first install learns that filter (meanwhile the
        // categories keep what it set them to); the second runs the chain
        // over every category, the ones made in between among them.
        previousFilter = QLoggingCategory::installFilter(&Filter);
        QLoggingCategory::installFilter(&Filter);
    }
    ~QuietPictureReaders()
    {
        const std::lock_guard lock(mutex);
        if (--depth != 0) return;
        QLoggingCategory::installFilter(previousFilter);
        previousFilter = nullptr;
    }
    QuietPictureReaders(const QuietPictureReaders&) = delete;
    QuietPictureReaders& operator=(const QuietPictureReaders&) = delete;

private:
    static void Filter(QLoggingCategory* category)
    {
        if (const QLoggingCategory::CategoryFilter previous = previousFilter) previous(category);
        const QLatin1String name(category->categoryName());
        if (name == QLatin1String("qt.gui.imageio") || name.startsWith(QLatin1String("qt.gui.imageio."))
            || name == QLatin1String("qt.svg") || name.startsWith(QLatin1String("qt.svg."))) {
            for (const QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
                category->setEnabled(type, false);
        }
    }

    // Readings that overlap (in one thread or several) share one filter,
    // installed by the first and removed by the last.
    static inline std::mutex mutex;
    static inline std::atomic<QLoggingCategory::CategoryFilter> previousFilter = nullptr;
    static inline int depth = 0;
};

FloorPlanLoad LoadSvg(QFile& file)
{
    if (file.size() > MaxSvgBytes) return Problem(Kind::FileTooLarge);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return Problem(Kind::Unreadable, file.errorString());
    if (std::optional<FloorPlanProblem> problem = SvgProblem(bytes)) return *std::move(problem);
    auto renderer = std::make_unique<QSvgRenderer>();
    if (!renderer->load(bytes)) return Problem(Kind::NotAPicture);
    if (std::optional<FloorPlanProblem> problem = SizeProblem(renderer->defaultSize())) return *std::move(problem);
    return std::make_shared<const SvgPicture>(std::move(renderer));
}

// The file's bytes, mapped rather than copied where the system allows.
QByteArrayView FileBytes(QFile& file, QByteArray& copy)
{
    if (uchar* mapped = file.map(0, file.size())) return {mapped, file.size()};
    file.seek(0);
    copy = file.readAll();
    return copy;
}

FloorPlanLoad LoadRaster(QFile& file, const QByteArray& format)
{
    // The walk first, so that no decoder reads a file cut short or broken.
    QByteArray copy;
    const QByteArrayView bytes = FileBytes(file, copy);
    if (file.error() != QFileDevice::NoError) return Problem(Kind::Unreadable, file.errorString());
    switch (format == "png" ? PngShape(bytes) : JpegShape(bytes)) {
    case RasterShape::CutShort: return Problem(Kind::CutShort);
    case RasterShape::Damaged: return Problem(Kind::Damaged);
    case RasterShape::Whole: break;
    }
    file.seek(0);
    QImageReader reader(&file, format);
    // The reader's own guard, behind the size check below: 4 bytes a pixel.
    reader.setAllocationLimit(static_cast<int>(std::ceil(MaxFloorPlanPixels * 4.0 / (1024.0 * 1024.0))) + 1);
    const QSize size = reader.size();
    if (!size.isValid()) return Problem(Kind::Damaged);
    if (std::optional<FloorPlanProblem> problem = SizeProblem(size)) return *std::move(problem);
    QImage image = reader.read();
    if (image.isNull()) return Problem(Kind::Damaged);
    return std::make_shared<const RasterPicture>(image);
}

// Opens the plain file at path for reading, or tells why not. Where the
// system allows, the file is opened without waiting for a writer and
// judged by what was opened, not by what the name showed a moment before:
// a FIFO put in its place would otherwise keep the open waiting for ever.
std::optional<FloorPlanProblem> OpenPlainFile(QFile& file, const QString& path)
{
#if defined(Q_OS_UNIX)
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return Problem(Kind::Missing);
        return Problem(Kind::Unreadable, QString::fromLocal8Bit(std::strerror(error)));
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return Problem(Kind::NotAPicture);
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return Problem(Kind::Unreadable, file.errorString());
    }
#else
    const QFileInfo info(path);
    if (!info.exists()) return Problem(Kind::Missing);
    if (!info.isFile()) return Problem(Kind::NotAPicture);
    if (!file.open(QIODevice::ReadOnly)) return Problem(Kind::Unreadable, file.errorString());
#endif
    return std::nullopt;
}

} // namespace

FloorPlanLoad LoadFloorPlanPicture(const QString& path)
{
    // The system would take the path only up to the NUL: another file.
    if (path.contains(QChar(u'\0'))) return Problem(Kind::NulInPath);
    const QuietPictureReaders quiet;
    QFile file(path);
    if (std::optional<FloorPlanProblem> problem = OpenPlainFile(file, path)) return *std::move(problem);
    if (file.size() == 0) return Problem(Kind::Empty);
    // Told by what the file holds, whatever its name says.
    const QByteArray format = QImageReader::imageFormat(&file);
    if (format == "png" || format == "jpeg") return LoadRaster(file, format);
    if (LooksLikeSvg(file.peek(SvgSniffBytes))) return LoadSvg(file);
    return Problem(Kind::NotAPicture);
}

std::uint64_t SvgPlanRenders()
{
    return svgRenders;
}

QTransform PlanToDevice(const FloorPlan& plan, const QTransform& worldToDevice)
{
    // The picture's axes in metres, taken at the origin so that the corner's
    // distance from it costs no precision.
    FloorPlan atOrigin = plan;
    atOrigin.X = atOrigin.Y = 0.0;
    const PlanPoint across = PlanToWorld(atOrigin, {1.0, 0.0});
    const PlanPoint down = PlanToWorld(atOrigin, {0.0, 1.0});
    const QTransform toWorld(across.X, across.Y, down.X, down.Y, plan.X, plan.Y);
    return toWorld * worldToDevice;
}

QTransform PlanToDevice(const FloorPlan& plan, const MapView& view)
{
    const double scale = view.PixelsPerMetre();
    const QPointF origin = view.ToPixel({0.0, 0.0});
    return PlanToDevice(plan, QTransform(scale, 0.0, 0.0, -scale, origin.x(), origin.y()));
}

} // namespace ferrano
