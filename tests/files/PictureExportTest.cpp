// Pictures and metafiles of a rectangle of a small real drawing (a segment, a circle, a filled
// triangle, a labelled point and a picture, on a 96-dpi screen): sizes, resolution fields, the
// choice by extension, the metafiles as two independent readers see them, and failed targets.
#include "files/PictureExport.h"
#include "ExportTestDrawing.h"

#include "platform/FileFaults.h"
#include "platform/Metafile.h"
#include "platform/Settings.h"
#include "platform/LongWork.h"
#include "support_main/ScriptedProgress.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace planora;
using exporttest::kArea;
using exporttest::kScreenPpcm;

namespace {

// Reads a PNG field, which is stored most significant byte first. Nothing checks the bounds, so
// the caller must know that four bytes follow at.
std::uint32_t BigEndian32(const QByteArray& b, qsizetype at)
{
    return qFromBigEndian<std::uint32_t>(b.constData() + at);
}
// Reads the fields of bitmaps and metafiles, least significant byte first. The result is unsigned,
// so a caller that needs a signed coordinate casts it to qint32 itself.
std::uint32_t Little32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}
// The 16-bit value is widened without its sign; the WMF box below casts it back to qint16 before
// subtracting.
unsigned Little16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<std::uint16_t>(b.constData() + at);
}

// The pHYs chunk's x and y pixels per unit and its unit; {-1, -1, -1} without one.
std::array<long long, 3> PngPhys(const QByteArray& png)
{
    // The match is at the chunk's four type letters, so its data starts 4 bytes on: x at +4, y at
    // +8 and the unit byte at +12.
    const qsizetype at = png.indexOf("pHYs");
    if (at < 0)
        return {-1, -1, -1};
    return {BigEndian32(png, at + 4), BigEndian32(png, at + 8), std::uint8_t(png[at + 12])};
}

// The JFIF units and the two densities.
std::array<long long, 3> Jfif(const QByteArray& jpeg)
{
    // The explicit length 5 keeps the zero byte in the search text, which a plain C string would
    // end before. Two version bytes follow it, hence the unit at +7 and the densities at +8 and
    // +10.
    const qsizetype at = jpeg.indexOf(QByteArray("JFIF\0", 5));
    // In a JPEG that begins with this segment the name stands at offset 6; a match far into the
    // data would be chance and counts as none.
    if (at < 0 || at > 60)
        return {-1, -1, -1};
    // Each byte goes through uint8_t first, since a plain char may be negative and would spoil the
    // sum: 0x01, 0x2C gives 300.
    auto be16 = [&](qsizetype i) { return (long long)(std::uint8_t(jpeg[i]) << 8 | std::uint8_t(jpeg[i + 1])); };
    return {std::uint8_t(jpeg[at + 7]), be16(at + 8), be16(at + 10)};
}

// One common pixel format lets images from different readers be compared with ==. Bytes that
// cannot be decoded give a null image, which then fails the size check.
QImage Decoded(const QByteArray& bytes)
{
    QImage img;
    img.loadFromData(bytes);
    return img.convertToFormat(QImage::Format_RGB32);
}

class PictureExportTest : public exporttest::ExportDrawing {};

// ------------------------------------------------------------------ pictures

TEST_F(PictureExportTest, PicturesByExtensionResolutionAndRectangle)
{
    // The picture stops one pixel short of the rectangle's right and bottom edges. By the same
    // count the case {50, 50, 51, 80} below is 51 - 50 - 1 = 0 pixels wide and is refused.
    const int w = kArea.Right - kArea.Left - 1, h = kArea.Bottom - kArea.Top - 1;
    const QImage screenPart = screen.copy(kArea.Left, kArea.Top, w, h);
    // The 192-dpi picture as the drawing renders the world rectangle at scale 2.
    QImage rendered(2 * w, 2 * h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so without the fill the comparison would depend on
    // leftover memory.
    rendered.fill(Qt::white);
    {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        list->GetLogCoords(kArea.Left, kArea.Top, x1, y1);
        list->GetLogCoords(kArea.Right, kArea.Bottom, x2, y2);
        TPainterCanvas c(rendered);
        // Scale 2.0 is 192 / 96. The corners were converted to world coordinates in the screen's
        // view just before, and the canvas ends with this block, before the image is compared.
        list->ExportScaled_To(c, TOutputStatus::outFile, x1, y1, x2, y2, 2.0, 1.0);
    }
    // A dpi of 0 means the screen's own 96. PNG and BMP hold pixels per metre: 96 / 0.0254 is
    // 3779.5, stored as 3780, and 300 gives 11811. JPEG cases name no image to equal, since the
    // compression loses detail. The side of many.bmp is 350 * 4389 / 96, rounded to 16,002.
    const struct Case {
        const char* file;
        int dpi;
        TRect rect;
        int code;
        const char* format;   // as the reader names it; nullptr: no file
        QSize size;
        std::array<long long, 3> fields;   // PNG x, y, unit; BMP x, y, -; JFIF unit, x, y
        const QImage* equals;
    } cases[] = {
        {"screen.png", 0, kArea, 0, "png", {w, h}, {3780, 3780, 1}, &screenPart},
        {"screen.bmp", 0, kArea, 0, "bmp", {w, h}, {3780, 3780, -1}, &screenPart},
        {"screen.jpg", 0, kArea, 0, "jpeg", {w, h}, {1, 96, 96}, nullptr},
        {"twice.png", 192, kArea, 0, "png", {2 * w, 2 * h}, {7559, 7559, 1}, &rendered},
        {"fine.png", 300, kArea, 0, "png", {}, {11811, 11811, 1}, nullptr},
        {"fine.bmp", 300, kArea, 0, "bmp", {}, {11811, 11811, -1}, nullptr},
        {"X.JPEG", 300, kArea, 0, "jpeg", {}, {1, 300, 300}, nullptr},
        {"fine.jpeg", 300, kArea, 0, "jpeg", {}, {1, 300, 300}, nullptr},
        {"x.gif", 0, kArea, 2, nullptr, {}, {}, nullptr},
        {"noext", 0, kArea, 2, nullptr, {}, {}, nullptr},
        {"empty.png", 0, TRect{50, 50, 51, 80}, 3, nullptr, {}, {}, nullptr},
        {"inverted.png", 0, TRect{300, 200, 100, 100}, 3, nullptr, {}, {}, nullptr},
        {"huge.png", 9600, kArea, 3, nullptr, {}, {}, nullptr},   // 36,000 pixels wide
        {"many.bmp", 4389, TRect{20, 20, 371, 371}, 3, nullptr, {}, {}, nullptr},   // 16,002 x 16,002 in all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Path(c.file);
        EXPECT_EQ(ExportBitmap(c.rect, path, *list, c.dpi), c.code);
        const QByteArray bytes = Read(path);
        // A refused export must not leave even an empty file behind.
        if (c.format == nullptr) {
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        // The reader sees only the bytes and no file name, so this proves that the content matches
        // the extension.
        QBuffer buf;
        buf.setData(bytes);
        EXPECT_EQ(QImageReader(&buf).format(), QByteArray(c.format));
        const QImage img = Decoded(bytes);
        // A case without a size has an invalid QSize and is computed from w and h, so it must use
        // kArea: 360 pixels at 300 dpi give 1125.
        const QSize expected = c.size.isValid() ? c.size
                                                : QSize(int(std::lround(w * c.dpi / 96.0)), int(std::lround(h * c.dpi / 96.0)));
        EXPECT_EQ(img.size(), expected);
        if (QByteArray(c.format) == "png")
            EXPECT_EQ(PngPhys(bytes), c.fields);
        else if (QByteArray(c.format) == "bmp")
            EXPECT_EQ((std::array<long long, 3>{Little32(bytes, 38), Little32(bytes, 42), -1}), c.fields);
        else
            EXPECT_EQ(Jfif(bytes), c.fields);
        if (c.equals) {
            EXPECT_TRUE(img == *c.equals);
        }
    }
    // Twice the resolution is drawn anew, not the screen image enlarged.
    EXPECT_FALSE(rendered == screenPart.scaled(2 * w, 2 * h));
}

TEST_F(PictureExportTest, InMemoryPicturesAreTheFilesBytes)
{
    QByteArray bytes;
    // The extension is taken with its dot and in capitals.
    ASSERT_EQ(EncodeBitmap(kArea, QStringLiteral(".PNG"), *list, 0, bytes), 0);
    ASSERT_EQ(ExportBitmap(kArea, Path("a.png"), *list, 0), 0);
    EXPECT_EQ(bytes, Read(Path("a.png")));
    EXPECT_EQ(EncodeBitmap(kArea, QStringLiteral("gif"), *list, 0, bytes), 2);
}

// ------------------------------------------------------------------ failed targets

TEST_F(PictureExportTest, AnUnwritableTargetGivesOneAndKeepsTheOldFile)
{
    const QByteArray old = "old content";
    for (const char* name : {"kept.png", "kept.bmp", "kept.emf", "kept.wmf"}) {
        SCOPED_TRACE(name);
        const QString path = Path(name);
        {
            // The inner block closes the file, so the old content is on disk before the export
            // starts.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        const bool picture = QByteArray(name).endsWith("png") || QByteArray(name).endsWith("bmp");
        {
            // The old content fits well within 64 bytes but no export does, so the write fails
            // partway. The block lifts the limit before the next file is prepared.
            filefaults::FileSizeLimit limit(64);
            EXPECT_EQ(picture ? ExportBitmap(kArea, path, *list, 0) : ExportMetafile(kArea, path, *list), 1);
        }
        EXPECT_EQ(Read(path), old);
        const QString missing = Path("no/such/folder/") + QLatin1String(name);
        EXPECT_EQ(picture ? ExportBitmap(kArea, missing, *list, 0) : ExportMetafile(kArea, missing, *list), 1);
    }
    // An empty or inverted rectangle gives no metafile.
    for (const TRect& r : {TRect{10, 10, 12, 100}, TRect{200, 200, 100, 100}}) {
        // A metafile loses two pixels to the edges, so 12 - 10 - 2 = 0 is already empty. The
        // answer is 1 here, where ExportBitmap gives 3.
        EXPECT_EQ(ExportMetafile(r, Path("none.emf"), *list), 1);
        EXPECT_FALSE(QFile::exists(Path("none.emf")));
    }
}

// A 300-dpi picture or a metafile stopped by the user, while the drawing is recomputed at the
// export's scale or while its objects are drawn: no file is written, an existing one stays as it
// was, and the drawing is back in the screen's view with every object valid.
TEST_F(PictureExportTest, AStoppedExportWritesNoFileAndComesBackToTheScreen)
{
    ScriptedProgress progress;
    // The guard is declared after progress and so is destroyed first; the service never outlives
    // its object.
    const ProgressServiceGuard guard(progress);
    const QByteArray old = "old content";
    const int objects = list->LastValidObjIndex + 1;
    // The state before the export is kept and compared, so an object that was invalid from the
    // start does not fail the test.
    std::vector<bool> valid;
    for (int i = 0; i < objects; ++i)
        valid.push_back(list->Items(i)->DataValid());
    const std::pair<const char*, int> cases[] = {
        {"stopped.png", 2}, {"stopped.png", objects + 3}, {"stopped.emf", 2}};
    for (const auto& [name, stopAt] : cases) {
        SCOPED_TRACE(std::string(name) + " at step " + std::to_string(stopAt));
        const QString path = Path(name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        const double e1x = list->e1x();
        // Assigning in place clears the runs and stops of the case before while the guard's object
        // stays the same, so Runs()[0] is this case's export.
        progress = ScriptedProgress();
        progress.ExpectStop(stopAt);
        const bool picture = QByteArray(name).endsWith("png");
        EXPECT_EQ(picture ? ExportBitmap(kArea, path, *list, 300) : ExportMetafile(kArea, path, *list),
                  ExportStopped);
        EXPECT_EQ(Read(path), old);
        // No stop left over means the export really reached step stopAt.
        EXPECT_EQ(progress.PendingStops(), 0);
        ASSERT_FALSE(progress.Runs().empty());
        EXPECT_EQ(progress.Runs()[0].label, QStringLiteral("Bild wird exportiert ..."));
        EXPECT_TRUE(progress.Runs()[0].stopped);
        EXPECT_DOUBLE_EQ(list->e1x(), e1x);
        for (int i = 0; i < objects; ++i)
            EXPECT_EQ(list->Items(i)->DataValid(), valid[size_t(i)]) << list->Items(i)->ClassName().toStdString();
    }
}

// ------------------------------------------------------------------ metafiles

TEST_F(PictureExportTest, MetafileKindByExtensionAndFrame)
{
    // One less than the picture's size for the same rectangle: 359 where the picture is 360 wide.
    const int w = kArea.Right - kArea.Left - 2, h = kArea.Bottom - kArea.Top - 2;
    // Case does not matter, a bare ".EmF" counts as the extension, and an unknown one such as xyz
    // gives a WMF.
    for (const char* name : {"a.emf", "b.EMF", ".EmF", "c.wmf", "d.WMF", "e.xyz"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(ExportMetafile(kArea, Path(name), *list), 0);
        const QByteArray b = Read(Path(name));
        // The fixed offsets below are read without a bounds check, so a short file must end the
        // test here.
        ASSERT_GT(b.size(), 120);
        if (QByteArray(name).toLower().endsWith(".emf")) {
            EXPECT_EQ(Little32(b, 0), 1u);
            EXPECT_EQ(Little32(b, 40), 0x464D4520u);
            EXPECT_EQ(Little32(b, 48), std::uint32_t(b.size()));
            // The frame in hundredths of a millimetre, back in screen pixels.
            EXPECT_EQ(std::lround(qint32(Little32(b, 32)) * kScreenPpcm / 1000.0), w);
            // Only the right and bottom edges are read, so this also expects the frame to start at
            // 0. A width of 359 pixels is about 9499 hundredths, and 9499 * 37.795 / 1000 rounds
            // back to 359.
            EXPECT_EQ(std::lround(qint32(Little32(b, 36)) * kScreenPpcm / 1000.0), h);
            // The length comes from the header because the text has zeros inside; reading up to
            // the first zero would lose everything after the program's name.
            const int n = int(Little32(b, 60));
            const QString description =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + Little32(b, 64)), n);
            EXPECT_EQ(description, QStringLiteral("TARVIK") + QChar(0) + QString::fromUtf16(CurrentFileHeader) +
                                       QChar(0) + QChar(0));
        } else {
            EXPECT_EQ(b.left(4), QByteArray("\xD7\xCD\xC6\x9A", 4));
            EXPECT_EQ(qint16(Little16(b, 10)) - qint16(Little16(b, 6)), w);
            EXPECT_EQ(qint16(Little16(b, 12)) - qint16(Little16(b, 8)), h);
            EXPECT_EQ(Little16(b, 14), 96u);
            // The checksum is the exclusive or of the ten 16-bit words before it, bytes 0 to 19.
            unsigned sum = 0;
            for (int i = 0; i < 10; ++i)
                sum ^= Little16(b, 2 * i);
            EXPECT_EQ(Little16(b, 20), sum);
            // The standard header after the 22-byte placeable one gives its size in 16-bit words,
            // hence the doubling.
            EXPECT_EQ(Little32(b, 22 + 6) * 2, std::uint32_t(b.size() - 22));
        }
    }
    QByteArray memory;
    // A rectangle far beyond either format's range: the sizes are clamped, never wrapped.
    const TRect huge{-2000000000, -2000000000, 2000000000, 2000000000};
    // The width of 4,000,000,000 does not fit a signed 32-bit integer, so a plain int subtraction
    // would overflow.
    ASSERT_EQ(BuildMetafile(huge, *list, true, memory), 0);
    EXPECT_EQ(Little32(memory, 32), 0x7FFFFFFFu);
    EXPECT_EQ(Little32(memory, 36), 0x7FFFFFFFu);
    ASSERT_EQ(BuildMetafile(huge, *list, false, memory), 0);
    EXPECT_EQ(Little16(memory, 10), 0x7FFFu);
    EXPECT_EQ(Little16(memory, 12), 0x7FFFu);
    // After two other builds into the same array the bytes equal the first file's: the output is
    // replaced, not appended to, and the huge rectangle left no trace in the drawing.
    ASSERT_EQ(BuildMetafile(kArea, *list, true, memory), 0);
    EXPECT_EQ(memory, Read(Path("a.emf")));
}

} // namespace
