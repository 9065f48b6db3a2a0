// Floor plan pictures read from small files made here: each kind the
// program takes, each refusal, and where a picture lands on the map.

#include "map/FloorPlanPicture.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ferrano {
namespace {

// The checksum a PNG chunk ends with.
std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray BigEndian(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

QByteArray Chunk(const QByteArray& typeAndData)
{
    return BigEndian(static_cast<std::uint32_t>(typeAndData.size() - 4)) + typeAndData + BigEndian(Crc32(typeAndData));
}

// A small PNG file whose header claims width x height pixels; its few
// bytes of pixel data are no picture of that size.
QByteArray PngHeaderClaiming(std::uint32_t width, std::uint32_t height)
{
    const QByteArray header = QByteArray("IHDR") + BigEndian(width) + BigEndian(height)
                            + QByteArray("\x08\x06\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk(header) + Chunk(QByteArray("IDAT\x78\x9c\x03\0", 8))
         + Chunk("IEND");
}

// White paper 40 x 30 with a black square from (10, 10) to (20, 20).
QImage PlanImage()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(10, 10, 10, 10), Qt::black);
    return image;
}

const QByteArray SvgPlan = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30">
  <rect width="40" height="30" fill="white"/>
  <rect x="10" y="10" width="10" height="10" fill="black"/>
</svg>
)";

class FloorPlanPictures : public testing::Test {
protected:
    QString Path(const char* name) const { return m_directory.filePath(QString::fromLatin1(name)); }

    QString Put(const char* name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QString PutImage(const char* name, const char* format) const
    {
        EXPECT_TRUE(PlanImage().save(Path(name), format));
        return Path(name);
    }

    QTemporaryDir m_directory;
};

TEST_F(FloorPlanPictures, ReadsPngJpegAndSvgByTheirContent)
{
    const QString pictures[] = {
        PutImage("plan.png", "PNG"),          PutImage("photo.jpeg", "JPEG"),           Put("plan.svg", SvgPlan),
        PutImage("named-wrongly.jpg", "PNG"), Put("svg-without-its-name.txt", SvgPlan),
    };
    for (const QString& path : pictures) {
        const FloorPlanLoad load = LoadFloorPlanPicture(path);
        const auto* picture = std::get_if<std::shared_ptr<const FloorPlanPicture>>(&load);
        ASSERT_TRUE(picture) << path.toStdString() << ": " << std::get<FloorPlanProblem>(load).Reason.toStdString();
        EXPECT_EQ((*picture)->Size(), QSizeF(40.0, 30.0)) << path.toStdString();
    }
}

TEST_F(FloorPlanPictures, RefusesWhatIsNoUsablePicture)
{
    using Kind = FloorPlanProblem::Kind;
    QByteArray truncated;
    {
        QImage noise(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) noise.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x * y) % 256));
        noise.save(Path("noise.png"), "PNG");
        QFile file(Path("noise.png"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        truncated = file.readAll();
        truncated.truncate(truncated.size() / 2);
    }
    QByteArray jpegCutShort;
    {
        QImage noise(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) noise.setPixel(x, y, qRgb(x * 53 % 256, y * 29 % 256, (x ^ y) * 4 % 256));
        noise.save(Path("noise.jpeg"), "JPEG");
        QFile file(Path("noise.jpeg"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        jpegCutShort = file.readAll();
        jpegCutShort.truncate(jpegCutShort.size() / 2);
    }
    // A PNG whose picture data was changed after its checksum was taken.
    QByteArray pngDamaged = PngHeaderClaiming(4, 4);
    pngDamaged[pngDamaged.indexOf("IDAT") + 5] ^= 0x40;
    // An SVG's start, padded (sparsely) past the most an SVG file may have.
    const QString overlong = Put("overlong.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3">)");
    EXPECT_TRUE(QFile::resize(overlong, static_cast<qint64>(MaxSvgMebiBytes * 1024 * 1024) + 1));
    // A FIFO with no writer: opening it to read would wait for ever.
    const QString fifo = Path("plan.fifo.png");
    EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* name;
        QString path;
        Kind kind;
        double pixels = 0.0;
    } rows[] = {
        {"missing", Path("gone.png"), Kind::Missing},
        {"below a file", Put("file.png", "x") + QStringLiteral("/plan.png"), Kind::Missing},
        {"a folder", m_directory.path(), Kind::NotAPicture},
        {"a FIFO", fifo, Kind::NotAPicture},
        {"no bytes", Put("empty.png", {}), Kind::Empty},
        {"garbage", Put("garbage.png", QByteArray("\x01\x02 not a picture at all \xff\xfe")), Kind::NotAPicture},
        {"another format", PutImage("plan.bmp", "BMP"), Kind::NotAPicture},
        {"a huge PNG", Put("huge.png", PngHeaderClaiming(20000, 20000)), Kind::TooLarge, 4e8},
        {"a PNG cut short", Put("cut.png", truncated), Kind::CutShort},
        {"a PNG without its end", Put("no-end.png", PngHeaderClaiming(4, 4).chopped(12)), Kind::CutShort},
        {"a PNG damaged", Put("damaged.png", pngDamaged), Kind::Damaged},
        {"a JPEG cut short", Put("cut.jpeg", jpegCutShort), Kind::CutShort},
        {"a JPEG cut in its header", Put("cut-header.jpeg", jpegCutShort.first(30)), Kind::CutShort},
        {"an SVG that does not parse",
         Put("broken.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3"><rect width="2" </svg>)"),
         Kind::Unreadable},
        {"an SVG of no size", Put("none.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="0"/>)"),
         Kind::Empty},
        {"a huge SVG", Put("huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="6000"/>)"),
         Kind::TooLarge, 1.2e8},
        {"an SVG file too long", overlong, Kind::FileTooLarge},
        {"an SVG wider than any picture",
         Put("wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e30" height="10"/>)"), Kind::SizeTooLarge},
        {"an SVG whose view box overflows",
         Put("box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e999 10"/>)"), Kind::SizeTooLarge},
        {"a path holding a NUL", PutImage("plan.png", "PNG") + QChar(u'\0') + QStringLiteral(".txt"), Kind::NulInPath},
    };
    for (const auto& row : rows) {
        const FloorPlanLoad load = LoadFloorPlanPicture(row.path);
        const auto* problem = std::get_if<FloorPlanProblem>(&load);
        ASSERT_TRUE(problem) << row.name;
        EXPECT_EQ(problem->Type, row.kind) << row.name;
        EXPECT_EQ(problem->Pixels, row.pixels) << row.name;
        if (row.kind == Kind::Unreadable || row.kind == Kind::SizeTooLarge) {
            EXPECT_FALSE(problem->Reason.isEmpty()) << row.name;
        }
    }
}

// A plan is judged by the file that was opened, not by what its name
// showed a moment before: while a plain file and a FIFO trade places
// under the plan's name, a load either reads the plan or refuses the FIFO,
// never waits in the FIFO's open for a writer (one is let in here, so that
// such a wait ends, and the FIFO then reads as an empty file). The swaps
// fall between a look at the name and an open by it some ten times in
// these many loads.
TEST_F(FloorPlanPictures, APlanSwappedForAFifoIsRefusedWithoutWaiting)
{
    using Kind = FloorPlanProblem::Kind;
    const QString plan = Put("plan.svg", SvgPlan);
    const QString fifo = Path("other.svg");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray planName = QFile::encodeName(plan), fifoName = QFile::encodeName(fifo);
    if (renameat2(AT_FDCWD, planName.constData(), AT_FDCWD, fifoName.constData(), RENAME_EXCHANGE) != 0)
        GTEST_SKIP() << "this file system cannot exchange two files";
    std::atomic<bool> loading{true};
    std::thread swapper([&] {
        while (loading) renameat2(AT_FDCWD, planName.constData(), AT_FDCWD, fifoName.constData(), RENAME_EXCHANGE);
    });
    std::thread writer([&] {
        while (loading) {
            for (const QByteArray& name : {planName, fifoName}) {
                const int descriptor = open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (descriptor >= 0) close(descriptor);
            }
        }
    });
    for (int load = 0; load < 30000; ++load) {
        const FloorPlanLoad result = LoadFloorPlanPicture(plan);
        if (const auto* problem = std::get_if<FloorPlanProblem>(&result)) {
            EXPECT_EQ(problem->Type, Kind::NotAPicture) << "load " << load;
        }
    }
    loading = false;
    swapper.join();
    writer.join();
}

TEST_F(FloorPlanPictures, AnSvgThatDoesNotParseSaysWhere)
{
    const QString path = Put("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"3\">\n"
                                           "<rect width=\"2\"\n</svg>\n");
    const FloorPlanProblem problem = std::get<FloorPlanProblem>(LoadFloorPlanPicture(path));
    EXPECT_NE(problem.Reason.indexOf(QStringLiteral("(3:")), -1) << problem.Reason.toStdString();
}

// An SVG 10 x 10 whose <image> elements show the pictures at hrefs, with
// the attribute named attribute.
QByteArray SvgShowing(const std::vector<QByteArray>& hrefs, const char* attribute = "href")
{
    QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")"
                     R"( width="10" height="10">)";
    for (const QByteArray& href : hrefs)
        svg += QByteArray("<image width=\"10\" height=\"10\" ") + attribute + "=\"" + href + "\"/>";
    return svg + "</svg>";
}

QByteArray PngDataUri(const QByteArray& png)
{
    return "data:image/png;base64," + png.toBase64();
}

// Pictures held in an SVG count towards its size before any is decoded,
// and an SVG may only show pictures it holds itself.
TEST_F(FloorPlanPictures, AnSvgsOwnPicturesCountAndStayInside)
{
    using Kind = FloorPlanProblem::Kind;
    const QByteArray huge = PngDataUri(PngHeaderClaiming(8000, 8000));
    const QString outside = PutImage("outside.png", "PNG");
    const struct {
        const char* name;
        QByteArray svg;
        Kind kind;
        double pixels = 0.0;
    } rows[] = {
        {"two huge pictures", SvgShowing({huge, huge}), Kind::TooLarge, 100.0 + 2 * 64e6},
        {"two huge pictures by xlink", SvgShowing({huge, huge}, "xlink:href"), Kind::TooLarge, 100.0 + 2 * 64e6},
        {"a local file", SvgShowing({outside.toUtf8()}), Kind::NotSelfContained},
        {"a file URL", SvgShowing({"file://" + outside.toUtf8()}), Kind::NotSelfContained},
        {"a local file by xlink", SvgShowing({outside.toUtf8()}, "xlink:href"), Kind::NotSelfContained},
        {"a web address", SvgShowing({"https://example.org/plan.png"}), Kind::NotSelfContained},
        {"an embedded SVG", SvgShowing({"data:image/svg+xml;base64," + SvgPlan.toBase64()}), Kind::NotSelfContained},
    };
    for (const auto& row : rows) {
        const FloorPlanLoad load = LoadFloorPlanPicture(Put("embedding.svg", row.svg));
        const auto* problem = std::get_if<FloorPlanProblem>(&load);
        ASSERT_TRUE(problem) << row.name;
        EXPECT_EQ(problem->Type, row.kind) << row.name;
        EXPECT_EQ(problem->Pixels, row.pixels) << row.name;
        if (row.kind == Kind::NotSelfContained) {
            EXPECT_FALSE(problem->Reason.isEmpty()) << row.name;
        }
    }

    QFile file(PutImage("small.png", "PNG"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const FloorPlanLoad load = LoadFloorPlanPicture(Put("holding.svg", SvgShowing({PngDataUri(file.readAll())})));
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const FloorPlanPicture>>(load))
        << std::get<FloorPlanProblem>(load).Reason.toStdString();
}

// The map's pixels where the plan lies, 2 cm a unit, turned by a quarter:
// the pictures' black squares land where the plan places them.
TEST_F(FloorPlanPictures, PaintsWhereThePlanPlacesIt)
{
    FloorPlan plan;
    plan.MetresPerUnit = 0.02;
    plan.X = 1.0;
    plan.Y = 2.0;
    plan.RotationDegrees = 90.0;
    const MapView view({0.0, 0.0, 4.0, 3.0}, QRectF(0.0, 0.0, 400.0, 300.0)); // 100 pixels a metre
    const QTransform toDevice = PlanToDevice(plan, view);
    for (const QString& path : {PutImage("plan.png", "PNG"), Put("plan.svg", SvgPlan)}) {
        const auto picture = std::get<std::shared_ptr<const FloorPlanPicture>>(LoadFloorPlanPicture(path));
        QImage canvas(400, 300, QImage::Format_RGB32);
        canvas.fill(Qt::red);
        QPainter painter(&canvas);
        picture->Paint(painter, toDevice, 1.0);
        painter.end();
        const auto pixelOf = [&](PlanPoint unit) { return toDevice.map(QPointF(unit.X, unit.Y)).toPoint(); };
        EXPECT_EQ(canvas.pixelColor(pixelOf({15.0, 15.0})), QColor(Qt::black)) << path.toStdString();
        EXPECT_EQ(canvas.pixelColor(pixelOf({5.0, 25.0})), QColor(Qt::white)) << path.toStdString();
        // Outside the picture the canvas is untouched.
        EXPECT_EQ(canvas.pixelColor(pixelOf({-5.0, 15.0})), QColor(Qt::red)) << path.toStdString();
        // The square's centre: 0.3 m along the turned X axis (world +Y),
        // 0.3 m along the turned Y axis (world +X).
        EXPECT_EQ(pixelOf({15.0, 15.0}), view.ToPixel({1.3, 2.3}).toPoint());
    }
}

// Shown at half a pixel a unit, a raster plan is drawn from its half-size
// copy, in the same place.
TEST_F(FloorPlanPictures, AShrunkenRasterPlanStaysInPlace)
{
    FloorPlan plan;
    plan.MetresPerUnit = 0.005;
    const MapView view({0.0, -3.0, 4.0, 0.0}, QRectF(0.0, 0.0, 400.0, 300.0)); // 100 pixels a metre
    const auto picture =
        std::get<std::shared_ptr<const FloorPlanPicture>>(LoadFloorPlanPicture(PutImage("plan.png", "PNG")));
    QImage canvas(400, 300, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    QPainter painter(&canvas);
    picture->Paint(painter, PlanToDevice(plan, view), 1.0);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(7, 7), QColor(Qt::black));  // the square: 5 to 10 pixels
    EXPECT_EQ(canvas.pixelColor(2, 12), QColor(Qt::white)); // the paper: up to 20 x 15 pixels
    EXPECT_EQ(canvas.pixelColor(25, 10), QColor(Qt::red));  // beyond the picture
}

// Thin lines at every angle, a curve and fills: what blurs or shifts first
// when a picture is drawn at other pixels than the vectors.
const QByteArray DetailedSvgPlan = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30">
  <rect width="40" height="30" fill="white"/>
  <rect x="10" y="10" width="10" height="10" fill="black"/>
  <line x1="0" y1="0" x2="40" y2="30" stroke="blue" stroke-width="0.3"/>
  <line x1="2" y1="25" x2="38" y2="22" stroke="black" stroke-width="0.2"/>
  <circle cx="30" cy="8" r="5" fill="none" stroke="green" stroke-width="0.5"/>
</svg>
)";

// The largest difference of any channel between two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                std::abs(p.blue() - q.blue())});
        }
    return largest;
}

// On a raster device an SVG plan is drawn from a picture kept for the
// view: the same pixels as its vectors drawn straight onto the device,
// however the plan is placed, zoomed far in or on a high-density device.
TEST_F(FloorPlanPictures, AnSvgPlanDrawnFromItsKeptPictureMatchesItsVectors)
{
    const auto picture =
        std::get<std::shared_ptr<const FloorPlanPicture>>(LoadFloorPlanPicture(Put("plan.svg", DetailedSvgPlan)));
    QTransform turned;
    turned.translate(150.0, 20.0).rotate(33.0).scale(7.3, 7.3);
    const struct {
        const char* name;
        QTransform toDevice;
        double opacity;
        double pixelRatio;
    } rows[] = {
        {"shifted by a fraction of a pixel", QTransform(9.0, 0.0, 0.0, 9.0, 12.25, 8.6), 1.0, 1.0},
        {"turned, half transparent", turned, 0.55, 1.0},
        {"zoomed far into a corner", QTransform(400.0, 0.0, 0.0, 400.0, -10000.3, -4000.7), 1.0, 1.0},
        {"on a device of two pixels a point", QTransform(4.5, 0.0, 0.0, 4.5, 10.5, 7.25), 0.8, 2.0},
    };
    QSvgRenderer vectors(DetailedSvgPlan);
    for (const auto& row : rows) {
        const auto canvas = [&] {
            QImage image(QSize(400, 300) * row.pixelRatio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(row.pixelRatio);
            image.fill(QColor(255, 220, 180));
            return image;
        };
        QImage kept = canvas();
        {
            QPainter painter(&kept);
            picture->Paint(painter, row.toDevice, row.opacity);
        }
        QImage direct = canvas();
        {
            QPainter painter(&direct);
            painter.setTransform(row.toDevice);
            painter.setOpacity(row.opacity);
            vectors.render(&painter, QRectF(0.0, 0.0, 40.0, 30.0));
        }
        // A level or two of rounding in the kept picture's premultiplied
        // colours; a pixel's shift or a blur differs by far more.
        EXPECT_LE(LargestDifference(kept, direct), 3) << row.name;
    }
}

// A window repainted without a change of view (a loop's point dragged over
// the plan) draws the plan's vectors once; a new view draws them again,
// and a vector device (a printer, a PDF file) always gets the vectors.
TEST_F(FloorPlanPictures, AnSvgPlanIsDrawnFromItsVectorsOncePerView)
{
    const auto picture =
        std::get<std::shared_ptr<const FloorPlanPicture>>(LoadFloorPlanPicture(Put("plan.svg", DetailedSvgPlan)));
    QImage window(400, 300, QImage::Format_ARGB32_Premultiplied);
    const auto rendersFor = [&](auto paint) {
        const std::uint64_t before = SvgPlanRenders();
        paint();
        return SvgPlanRenders() - before;
    };
    const auto paintWindow = [&](const QTransform& toDevice, double opacity) {
        return [&, toDevice, opacity] {
            QPainter painter(&window);
            picture->Paint(painter, toDevice, opacity);
        };
    };
    const QTransform view(8.0, 0.0, 0.0, 8.0, 20.0, 10.0);
    EXPECT_EQ(rendersFor(paintWindow(view, 1.0)), 1u);
    EXPECT_EQ(rendersFor(paintWindow(view, 1.0)), 0u);
    EXPECT_EQ(rendersFor(paintWindow(view, 0.4)), 1u);
    EXPECT_EQ(rendersFor(paintWindow(view, 0.4)), 0u);
    EXPECT_EQ(rendersFor(paintWindow(view * QTransform::fromTranslate(3.0, 0.0), 1.0)), 1u);
    EXPECT_EQ(rendersFor(paintWindow(view * QTransform::fromScale(2.0, 2.0), 1.0)), 1u);
    QPicture vectorDevice;
    const auto paintVectors = [&] {
        QPainter painter(&vectorDevice);
        picture->Paint(painter, view, 1.0);
    };
    EXPECT_EQ(rendersFor(paintVectors), 1u);
    EXPECT_EQ(rendersFor(paintVectors), 1u);
}

// ---- Plans that read nothing but themselves ----------------------------------------------

// A folder whose files a hostile plan points at, watched while plans are
// loaded: inotify reports every open of a file in it (independent of
// access times, which a mount may not keep). The FIFO there has no
// writer, so a reader opening it would block in open() for ever, before
// inotify hears of it; while a plan loads, the FIFO is therefore tried
// with a non-blocking open for writing, which fails (ENXIO) unless a
// reader has it open or waits for it. The writer closes again at once,
// so such a reader ends instead of hanging the test.
class WatchedFolder {
public:
    WatchedFolder()
    {
        Fifo = m_directory.filePath(QStringLiteral("style.fifo"));
        Plain = m_directory.filePath(QStringLiteral("style.css"));
        EXPECT_EQ(mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
        QFile plain(Plain);
        EXPECT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("rect { fill: red; }");
        plain.close();
        m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(m_inotify, 0);
        EXPECT_GE(inotify_add_watch(m_inotify, QFile::encodeName(m_directory.path()).constData(), IN_OPEN), 0);
    }
    ~WatchedFolder() { close(m_inotify); }
    WatchedFolder(const WatchedFolder&) = delete;
    WatchedFolder& operator=(const WatchedFolder&) = delete;

    // The plan at path loaded, noting whether the FIFO got a reader.
    FloorPlanLoad Load(const QString& path)
    {
        auto load = std::async(std::launch::async, [&path] { return LoadFloorPlanPicture(path); });
        while (load.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            const int writer = open(QFile::encodeName(Fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                m_fifoRead = true;
                close(writer);
            }
        }
        return load.get();
    }

    // Whether any file of the folder was opened since the last call.
    bool Opened()
    {
        alignas(inotify_event) char events[4096];
        bool opened = std::exchange(m_fifoRead, false);
        while (read(m_inotify, events, sizeof events) > 0) opened = true;
        return opened;
    }

    QString Fifo, Plain;

private:
    QTemporaryDir m_directory;
    int m_inotify = -1;
    bool m_fifoRead = false;
};

// Whatever the SVG module could be made to open by a plan is refused
// before it reads the plan, and nothing is opened: stylesheet
// instructions, imports, url() to files, entities and DTDs, XInclude and
// references to other documents, however they are written.
TEST_F(FloorPlanPictures, AnSvgPlanOpensNoOtherFile)
{
    using Kind = FloorPlanProblem::Kind;
    WatchedFolder outside;
    const QByteArray fifo = outside.Fifo.toUtf8(), plain = outside.Plain.toUtf8();
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                           R"(width="10" height="10">)";
    const auto inSvg = [&](const QByteArray& body) { return svg + body + "</svg>"; };
    const auto stylesheet = [&](const QByteArray& href) {
        return "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/css\" href=\"" + href + "\"?>\n" + inSvg({});
    };
    const struct {
        const char* name;
        QByteArray document;
        Kind kind = Kind::ReadsOutside;
    } rows[] = {
        {"a stylesheet that is a FIFO", stylesheet(fifo)},
        {"a stylesheet that is a plain file", stylesheet(plain)},
        {"a stylesheet by file URL", stylesheet("file://" + plain)},
        {"a stylesheet that is /dev/zero", stylesheet("/dev/zero")},
        {"a stylesheet after the root", inSvg({}) + "<?xml-stylesheet href=\"" + plain + "\"?>"},
        {"a stylesheet in other letters",
         svg.first(0) + "<?XML-Stylesheet href='" + plain + "' type='text/css'?>" + inSvg({})},
        {"an import in a style element", inSvg("<style>@import url(" + plain + ");</style>")},
        {"an import in CDATA", inSvg("<style><![CDATA[ @import \"" + plain + "\"; ]]></style>")},
        {"an import split by CDATA", inSvg("<style>@imp<![CDATA[ort \"" + plain + "\";]]></style>")},
        {"an import behind an escape", inSvg("<style>@\\69mport '" + plain + "';</style>")},
        {"an import in a style attribute", inSvg("<rect width=\"5\" height=\"5\" style=\"@import '" + plain + "'\"/>")},
        {"a url() fill", inSvg("<rect width=\"5\" height=\"5\" fill=\"url(" + plain + "#g)\"/>")},
        {"a url() in a style", inSvg("<rect width=\"5\" height=\"5\" style=\"fill: url( '" + fifo + "' )\"/>")},
        {"a url() behind a comment",
         inSvg("<style>rect { fill: u/**/rl(" + plain + "); mask: url(file:" + plain + ") }</style>")},
        {"an external entity", "<!DOCTYPE svg [ <!ENTITY e SYSTEM \"" + plain + "\"> ]>\n" + inSvg("<text>&e;</text>")},
        {"an external DTD", "<!DOCTYPE svg SYSTEM \"" + plain + "\">\n" + inSvg({})},
        {"a parameter entity", "<!DOCTYPE svg [ <!ENTITY % p SYSTEM \"" + fifo + "\"> %p; ]>\n" + inSvg({})},
        {"an entity held inside", "<!DOCTYPE svg [ <!ENTITY e \"a\"> ]>\n" + inSvg("<text>&e;</text>")},
        {"an XInclude",
         inSvg("<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"" + plain + "\" parse=\"text\"/>")},
        {"a use of another document", inSvg("<use href=\"" + plain + "#a\"/>")},
        {"a use by xlink", inSvg("<use xlink:href=\"file://" + plain + "#a\"/>")},
        {"a filter's picture", inSvg("<filter id=\"f\"><feImage xlink:href=\"" + plain + "\"/></filter>")},
        {"a gradient from another document", inSvg("<linearGradient id=\"g\" href=\"" + plain + "#h\"/>")},
        {"a picture", inSvg("<image width=\"5\" height=\"5\" href=\"" + plain + "\"/>"), Kind::NotSelfContained},
        {"a url() in the root's style",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" style=\"fill: url(" + fifo + ")\"/>"},
        // Told before the root's size, which goes to the SVG module.
        {"a url() in a root of a huge size",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1e30\" height=\"10\" fill=\"url(" + plain + ")\"/>"},
    };
    for (const auto& row : rows) {
        const FloorPlanLoad load = outside.Load(Put("hostile.svg", row.document));
        const auto* problem = std::get_if<FloorPlanProblem>(&load);
        ASSERT_TRUE(problem) << row.name;
        EXPECT_EQ(problem->Type, row.kind) << row.name;
        EXPECT_FALSE(problem->Reason.isEmpty()) << row.name;
        EXPECT_FALSE(outside.Opened()) << row.name;
    }

    // What a plan holds itself, and the standard's document type, are kept.
    const QByteArray ownReferences =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        + inSvg("<style>.wall { stroke: black; fill: url(#g) }</style>"
                "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/></linearGradient>"
                "<rect id=\"r\" class=\"wall\" width=\"5\" height=\"5\" style=\"fill: url( '#g' )\"/>"
                "<use xlink:href=\"#r\" x=\"5\"/><a href=\"https://example.org/plans\"><rect width=\"1\" "
                "height=\"1\" transform=\"translate(2, 2)\"/></a>");
    const FloorPlanLoad load = outside.Load(Put("own.svg", ownReferences));
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const FloorPlanPicture>>(load))
        << std::get<FloorPlanProblem>(load).Reason.toStdString();
    EXPECT_FALSE(outside.Opened());
}

// An SVG of n copies of element.
QByteArray SvgOf(int n, const QByteArray& element)
{
    QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="1000">)";
    svg.reserve(svg.size() + n * (element.size() + 1) + 8);
    for (int i = 0; i < n; ++i) svg += element + '\n';
    return svg + "</svg>";
}

// A plan of a million rectangles (some 40 MB) is refused for its count,
// before the SVG module spends seconds reading it; a dense CAD drawing of
// 20 000 lines is a plan.
TEST_F(FloorPlanPictures, AnSvgPlanOfTooManyElementsIsRefusedBeforeItIsRead)
{
    const QString heavy = Put("heavy.svg", SvgOf(1000000, R"(<rect x="1" y="2" width="3" height="4"/>)"));
    const FloorPlanLoad load = LoadFloorPlanPicture(heavy);
    ASSERT_TRUE(std::holds_alternative<FloorPlanProblem>(load));
    EXPECT_EQ(std::get<FloorPlanProblem>(load).Type, FloorPlanProblem::Kind::TooManyElements);

    const QString dense = Put(
        "dense.svg", SvgOf(20000, R"(<line x1="100" y1="200" x2="130" y2="180" stroke="black" stroke-width="0.8"/>)"));
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const FloorPlanPicture>>(LoadFloorPlanPicture(dense)));
}

// One element of a hundred thousand attributes (some 1 MB) is refused on
// its bytes, before the XML reader spends minutes comparing each attribute
// with the ones before it. What only looks like attributes (in comments,
// CDATA, instructions, the document type, quoted values) is not counted,
// and an element may have as many as the most allowed.
TEST_F(FloorPlanPictures, AnSvgElementOfTooManyAttributesIsRefusedBeforeItIsRead)
{
    using Kind = FloorPlanProblem::Kind;
    const auto attributes = [](int first, int count) {
        QByteArray written;
        for (int i = first; i < first + count; ++i) written += " a" + QByteArray::number(i) + "=''";
        return written;
    };
    const QByteArray root = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30")";
    const QByteArray equals = QByteArray(MaxSvgAttributes + 1, '=');
    const QByteArray manyEquals = "a=" + QByteArray(MaxSvgAttributes, '=') + "b";
    const struct {
        const char* name;
        QByteArray document;
        std::optional<Kind> refusal;
    } rows[] = {
        {"a rectangle of 100 000 attributes", root + "><rect" + attributes(0, 100000) + "/></svg>",
         Kind::TooManyAttributes},
        {"a root of one too many", root + attributes(3, MaxSvgAttributes - 2) + "/>", Kind::TooManyAttributes},
        {"an element of one too many", root + "><rect" + attributes(0, MaxSvgAttributes + 1) + "/></svg>",
         Kind::TooManyAttributes},
        {"a root of the most allowed", root + attributes(3, MaxSvgAttributes - 3) + "/>", std::nullopt},
        {"an element of the most allowed", root + "><g" + attributes(0, MaxSvgAttributes) + "/></svg>", std::nullopt},
        {"signs in a comment", "<!-- a" + equals + "' -->" + root + "/>", std::nullopt},
        {"signs in an instruction", "<?generator " + manyEquals + " '?>" + root + "/>", std::nullopt},
        {"signs in the document type",
         "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/svg11.dtd?" + manyEquals + "\">" + root
             + "/>",
         std::nullopt},
        {"signs in CDATA", root + "><style><![CDATA[ a" + equals + "' > ]]></style></svg>", std::nullopt},
        {"signs and ends in quoted values", root + R"( id="a>b)" + equals + R"('" class='>)" + equals + "\"'/>",
         std::nullopt},
    };
    for (const auto& row : rows) {
        const FloorPlanLoad load = LoadFloorPlanPicture(Put("attributes.svg", row.document));
        const auto* problem = std::get_if<FloorPlanProblem>(&load);
        if (!row.refusal) {
            EXPECT_FALSE(problem) << row.name << ": " << problem->Reason.toStdString();
            continue;
        }
        ASSERT_TRUE(problem) << row.name;
        EXPECT_EQ(problem->Type, *row.refusal) << row.name;
    }
}

// What reaches the error stream's file descriptor while run runs: where
// the decoders write their own complaints, and where the toolkit's default
// message handler writes.
std::string ErrorStreamWhile(const std::function<void()>& run)
{
    std::fflush(stderr);
    const int terminal = dup(STDERR_FILENO);
    std::FILE* sink = std::tmpfile();
    dup2(fileno(sink), STDERR_FILENO);
    run();
    std::fflush(stderr);
    dup2(terminal, STDERR_FILENO);
    close(terminal);
    std::string written;
    std::rewind(sink);
    for (int c = std::fgetc(sink); c != EOF; c = std::fgetc(sink)) written += static_cast<char>(c);
    std::fclose(sink);
    return written;
}

// Broken pictures are told in the program's words alone: nothing of the
// decoders' reaches the terminal, whether the picture is refused or read
// despite a flaw, and the program's own warnings still do.
TEST_F(FloorPlanPictures, ThePictureReadersKeepTheirComplaintsToThemselves)
{
    QByteArray png;
    {
        QFile file(PutImage("plan.png", "PNG"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        png = file.readAll();
    }
    QByteArray jpeg;
    {
        QFile file(PutImage("plan.jpeg", "JPEG"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        jpeg = file.readAll();
    }
    // An ancillary chunk with a wrong checksum: the decoder warns and reads on.
    const QByteArray flawedPng = png.first(33) + QByteArray("\0\0\0\x05tEXtTitle\0\0\0\0", 17) + png.sliced(33);
    // Stray bytes before the end marker: the decoder warns and reads on.
    const QByteArray flawedJpeg = jpeg.chopped(2) + QByteArray("\x12\x34\x56", 3) + jpeg.last(2);
    const QString refused[] = {
        Put("cut.png", png.first(png.size() - 20)), Put("cut.jpeg", jpeg.first(jpeg.size() - 40))};
    const QString read[] = {Put("flawed.png", flawedPng), Put("flawed.jpeg", flawedJpeg)};
    const std::string written = ErrorStreamWhile([&] {
        for (const QString& path : refused)
            EXPECT_TRUE(std::holds_alternative<FloorPlanProblem>(LoadFloorPlanPicture(path))) << path.toStdString();
        for (const QString& path : read)
            EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const FloorPlanPicture>>(LoadFloorPlanPicture(path)))
                << path.toStdString();
        qWarning("the program's own warning");
    });
    const std::size_t own = written.find("the program");
    ASSERT_NE(own, std::string::npos) << written;
    EXPECT_EQ(written.substr(own), "the program's own warning\n") << written;
    EXPECT_EQ(written.find("libpng"), std::string::npos) << written;
    EXPECT_EQ(written.find("JPEG"), std::string::npos) << written;
}

TEST(FloorPlanPicture, PlanToDeviceAgreesWithPlanToWorldOnAMap)
{
    MapView view({-3.0, -2.0, 17.0, 12.0}, QRectF(10.0, 20.0, 800.0, 600.0));
    view.ZoomAround({300.0, 200.0}, 1.7);
    for (const double degrees : {0.0, 33.0, -90.0, 181.5}) {
        FloorPlan plan;
        plan.MetresPerUnit = 0.0137;
        plan.X = 4.25;
        plan.Y = -1.5;
        plan.RotationDegrees = degrees;
        const QTransform toDevice = PlanToDevice(plan, view);
        for (const PlanPoint unit : {PlanPoint{0.0, 0.0}, PlanPoint{812.0, 0.0}, PlanPoint{-40.0, 633.5}}) {
            const QPointF expected = view.ToPixel([&] {
                const PlanPoint world = PlanToWorld(plan, unit);
                return WorldPoint{world.X, world.Y};
            }());
            const QPointF actual = toDevice.map(QPointF(unit.X, unit.Y));
            EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << degrees;
            EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << degrees;
        }
    }
}

} // namespace
} // namespace ferrano
