/*
 * Checks pictures in a drawing from the mouse down to the stored bytes: hit tests, cursors and
 * drags, loading from files, writing and reading back, damaged data, the bound on decoded memory,
 * and the change of an old background image into a picture object. The fixture places pictures by
 * screen pixels, and its drag helper runs a hit test before it fills the drag list, since that hit
 * test decides which border moves. The storage tests write the drawing with Bytes, load it with
 * Read into a second drawing called read, and compare the pictures and bytes of both. The last
 * test needs a coordinate system with an origin and builds its own list for it.
 */
#include "support_main/TestPaths.h"
#include "primitives/FileTestDrawing.h"

#include "constructions/GImage.h"
#include "constructions/XXCode.h"
#include "figures/CoordSys.h"
#include "mainwin/shared/EngineStartup.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "primitives/PrimitiveTexts.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <zlib.h>

namespace {

using namespace planora;

// The fixture's drawing (50 pixels per cm, origin at (200, 150)) with the picture classes.
class PictureDrawing : public primtest::FileDrawing {
protected:
    void SetUp() override
    {
        FileDrawing::SetUp();
        RegisterPictureClasses();
    }
    // A w x h picture whose left-top corner is at the screen point (left, top), at its pixel size.
    TGImage* Picture(int w, int h, int left = 100, int top = 100)
    {
        QImage bmp(w, h, QImage::Format_RGB32);
        bmp.fill(Qt::darkCyan);
        double x1, y1, x2, y2;
        // With the origin at (200, 150) and 50 pixels per cm, the default corner (100, 100)
        // becomes (-2, 1). A 200 x 100 picture then ends at (300, 200), which is (2, -1).
        list->GetLogCoords(left, top, x1, y1);
        list->GetLogCoords(left + w, top + h, x2, y2);
        auto P = std::make_unique<TGImage>();
        P->InitFromBMP(list.get(), bmp, x1, y1, x2, y2);
        return static_cast<TGImage*>(list->InsertObject(std::move(P)));
    }
    // Runs the hit test at a screen point by converting it to drawing coordinates first. For an
    // unlocked picture this is more than a query, because the border it finds is the one a
    // following drag moves.
    double DistAt(TGeoObj* GO, int sx, int sy)
    {
        double x, y;
        list->GetLogCoords(sx, sy, x, y);
        return GO->Dist(x, y);
    }
    // Mouse-down at one screen point (the hit test there), then drags to the others.
    void Drag(TGeoObj* GO, TPoint from, std::initializer_list<TPoint> path)
    {
        list->WriteLastMousePos(from);
        // The result is dropped on purpose: the call lets the object note which border was
        // grabbed, and it has to come before the drag list is filled.
        DistAt(GO, from.x, from.y);
        list->FillDragList(GO);
        for (TPoint p : path) {
            // UpdateParams takes no position, so the new mouse position must be in the list before
            // the object is updated.
            list->WriteLastMousePos(p);
            GO->UpdateParams();
        }
        list->ResetDragList(true);
    }
};

// The frame of an unlocked picture has the picture's line width on the screen; an output at six
// times the screen's resolution draws it six times as wide, as it draws every pen.
TEST_F(PictureDrawing, TheFrameGrowsWithTheOutputAsEveryPenDoes)
{
    TGImage* P = Picture(120, 60);
    P->IsLocked = false;
    for (const double scale : {1.0, 6.25}) {
        SCOPED_TRACE(scale);
        // The target grows with the scale, from 400 x 300 to 2500 x 1875 pixels, so the same part
        // of the drawing is put out both times.
        const TRect rect{0, 0, int(400 * scale), int(300 * scale)};
        TRecordingCanvas rec(rect);
        list->Export_To(rec, rect, scale);
        const auto frames = rec.CallsOf(TCanvasOp::Rectangle);
        ASSERT_FALSE(frames.empty());
        // The line width of 3 times 6.25 is 18.75, which rounds to 19.
        EXPECT_EQ(frames.back().Pen.Width, scale == 1.0 ? 3 : 19);
    }
}

TEST_F(PictureDrawing, BorderCodesAndCursorsUnlockedAndLocked)
{
    TGImage* P = Picture(200, 100);   // screen 100..300 x 100..200, catch distance 5
    // The codes are negative sums of border values: right 1, top 2, left 4, bottom 8. The top
    // right corner is therefore -3 and the bottom left one -12. Inside is 0 and a miss is 10000.
    // The point at x = 303 is outside but within the catch distance and still counts as the right
    // border, while 310 is too far away.
    const struct {
        int x, y, code, cursor;
    } cases[] = {{200, 150, 0, crSizeAll},   {298, 150, -1, crSizeWE},    {101, 150, -4, crSizeWE},
                 {200, 102, -2, crSizeNS},   {200, 197, -8, crSizeNS},    {298, 102, -3, crSizeNESW},
                 {101, 197, -12, crSizeNESW}, {101, 102, -6, crSizeNWSE}, {298, 197, -9, crSizeNWSE},
                 {303, 150, -1, crSizeWE},   {310, 150, 10000, crDefault}, {200, 90, 10000, crDefault}};
    P->IsLocked = false;
    for (const auto& c : cases) {
        EXPECT_EQ(DistAt(P, c.x, c.y), c.code) << c.x << "," << c.y;
        EXPECT_EQ(P->GetMatchingCursor(TPoint(c.x, c.y)), c.cursor) << c.x << "," << c.y;
    }
    EXPECT_TRUE(P->IsCompatibleWith(CG_DRAGGABLE));
    P->IsLocked = true;
    for (const auto& c : cases) {
        // A locked picture is hit in the same area, catch band included, but its borders all
        // report 0 like the inside, so there is nothing to resize by.
        EXPECT_EQ(DistAt(P, c.x, c.y), c.code == 10000 ? 10000 : 0) << c.x << "," << c.y;
        EXPECT_EQ(P->GetMatchingCursor(TPoint(c.x, c.y)), crDefault);
    }
    EXPECT_FALSE(P->IsCompatibleWith(CG_DRAGGABLE));
    // The lock stops dragging but not mapping: a locked picture can still be the source of a
    // mapped one.
    EXPECT_TRUE(P->IsCompatibleWith(CG_MAPPABLE));
}

TEST_F(PictureDrawing, CornerDragsKeepTheAspectRatio)
{
    TGImage* wide = Picture(200, 100);
    wide->IsLocked = false;
    Drag(wide, {299, 101}, {{330, 120}});   // the top-right corner, out to the right
    // The mouse x of 330 gives (330 - 200) / 50 = 2.6, so the width grows from 4 to 4.6 and the
    // height has to become 2.3. The mouse y of 120 would have made the picture lower and is
    // ignored.
    EXPECT_NEAR(wide->X2, 130.0 / 50.0, 1e-9);   // width follows the mouse x
    EXPECT_NEAR((wide->X2 - wide->X) / (wide->Y - wide->Y2), 2.0, 1e-9);

    TGImage* square = Picture(100, 100, 100, 100);
    square->IsLocked = false;
    Drag(square, {199, 101}, {{230, 60}});
    // The mouse y of 60 gives (150 - 60) / 50 = 1.8 for the top. The mouse x of 230 alone would
    // ask for a right edge at 0.6, but here the width has to follow the height.
    EXPECT_NEAR(square->Y, 90.0 / 50.0, 1e-9);   // height follows the mouse y
    EXPECT_NEAR(square->X2 - square->X, square->Y - square->Y2, 1e-9);
}

TEST_F(PictureDrawing, TheBorderTakenAtMouseDownStaysForTheDrag)
{
    TGImage* P = Picture(200, 100);
    P->IsLocked = false;
    const double y = P->Y, y2 = P->Y2;
    // The steps of the drag helper are written out here because a second hit test has to come
    // between the moves.
    list->WriteLastMousePos({298, 150});
    DistAt(P, 298, 150);   // the right edge
    list->FillDragList(P);
    for (TPoint p : {TPoint(320, 150), TPoint(340, 150)}) {
        list->WriteLastMousePos(p);
        // This point has the code 0, which stands for moving the whole picture. If it replaced the
        // grabbed right border, the left edge would start to travel too.
        DistAt(P, 200, 150);   // a hover hit test in the middle while dragging
        P->UpdateParams();
    }
    list->ResetDragList(true);
    // The last mouse position 340 gives (340 - 200) / 50 = 2.8.
    EXPECT_NEAR(P->X2, 140.0 / 50.0, 1e-9);
    // Compared exactly, because dragging the right edge must not recompute the top and bottom.
    EXPECT_EQ(P->Y, y);
    EXPECT_EQ(P->Y2, y2);
}

TEST_F(PictureDrawing, ResizingStopsAtFourCatchDistances)
{
    // The smallest side in drawing units: with a catch distance of 5 pixels it is 20 pixels, or
    // 0.4 cm. Below that the catch bands of opposite borders would leave hardly any inside to
    // grab.
    const double d = 4.0 * Settings().CatchDistance / 50.0;
    // The drags pull each of the four edges and two opposite corners far past the other side,
    // where the picture would turn inside out without a limit.
    const struct {
        TPoint grab, to;
    } cases[] = {{{298, 150}, {0, 150}}, {{101, 150}, {399, 150}}, {{200, 102}, {200, 299}},
                 {{200, 197}, {200, 0}}, {{298, 102}, {0, 299}},  {{101, 197}, {399, 0}}};
    for (const auto& c : cases) {
        // Each round needs a new picture, since the one before has been shrunk.
        TGImage* P = Picture(200, 100);
        P->IsLocked = false;
        Drag(P, c.grab, {c.to});
        EXPECT_GE(P->X2 - P->X, d - 1e-9) << c.grab.x << "," << c.grab.y;
        EXPECT_GE(P->Y - P->Y2, d - 1e-9) << c.grab.x << "," << c.grab.y;
        // One side must sit exactly on the limit. Both cannot be asked for, because a corner drag
        // of this 2:1 picture keeps the ratio and an edge drag changes one side alone.
        EXPECT_TRUE(std::abs(P->X2 - P->X - d) < 1e-9 || std::abs(P->Y - P->Y2 - d) < 1e-9);
    }
}

TEST_F(PictureDrawing, ALockedPictureStaysWhereItIs)
{
    TGImage* P = Picture(200, 100);
    const double x = P->X, x2 = P->X2;
    Drag(P, {200, 150}, {{250, 170}});
    EXPECT_EQ(P->X, x);
    EXPECT_EQ(P->X2, x2);
    P->IsLocked = false;
    // The same drag after unlocking shows that the lock was what held the picture: 50 pixels to
    // the right are 1 cm, and both edges move by it.
    Drag(P, {200, 150}, {{250, 170}});
    EXPECT_NEAR(P->X, x + 1.0, 1e-9);
    EXPECT_NEAR(P->X2, x2 + 1.0, 1e-9);
}

TEST_F(PictureDrawing, AJpegFileIsStoredAsPngAndReadBackAtItsSize)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.jpg"));
    QImage photo(64, 48, QImage::Format_RGB32);
    // The factors keep the colour values in range: x * 4 reaches 252 and y * 5 reaches 235.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            photo.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    ASSERT_TRUE(photo.save(file, "JPEG"));
    auto P = std::make_unique<TGImage>();
    P->Init(list.get(), file);
    ASSERT_TRUE(P->HasPic()) << P->LoadError().toStdString();
    EXPECT_EQ(P->PicRect().Right - P->PicRect().Left, 64);
    // Init already gives the name, before the picture is inserted into the list.
    EXPECT_EQ(P->Name(), QStringLiteral("Bild1"));
    list->InsertObject(std::move(P));

    const QByteArray bytes = Bytes(*list);
    ASSERT_EQ(Read(bytes).Code(), 0);
    TGImage* back = nullptr;
    for (int i = 0; i < read->Count(); ++i)
        if (read->Items(i)->IsA<TGImage>())
            back = static_cast<TGImage*>(read->Items(i));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->HasPic());
    EXPECT_EQ(back->Picture()->size(), QSize(64, 48));
    EXPECT_TRUE(DamagedPicturesMessage(*read).isEmpty());
    QByteArray raw;
    // EncodePicData returns the text form that goes into the file, so it is decoded before looking
    // at the PNG bytes.
    XXDecodeString(back->EncodePicData(), raw);
    EXPECT_TRUE(raw.startsWith("\x89PNG\r\n\x1a\n"));
    // The zlib stream of the pixel data says it was made at the highest level.
    const qsizetype idat = raw.indexOf("IDAT");
    // The chunk name is searched as plain bytes; without it the offset below would point to
    // nothing useful.
    ASSERT_GT(idat, 0);
    // The chunk name takes four bytes, so the zlib stream starts at idat + 4 and its second header
    // byte is at idat + 5. The top two bits of that byte hold the level.
    EXPECT_EQ((static_cast<unsigned char>(raw.at(idat + 5)) >> 6), 3);   // FLEVEL: maximum compression
    // Writing the loaded drawing again gives the same bytes, so a picture does not change from one
    // save to the next.
    EXPECT_EQ(Bytes(*read), bytes);
}

TEST_F(PictureDrawing, APngFileIsStoredWithItsOwnBytesThroughEverySave)
{
    // A PNG as another program writes it: hardly compressed, with a text chunk.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.png"));
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(qRgb(200, 120, 40));
    // The text chunk and the weak compression make a file that decoding and encoding again would
    // hardly reproduce, so equal bytes mean the file itself was kept.
    img.setText(QStringLiteral("Author"), QStringLiteral("Jörg"));
    QImageWriter writer(file, "png");
    writer.setQuality(100);
    ASSERT_TRUE(writer.write(img));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read straight from the disk, so the comparison does not depend on the picture class.
    const QByteArray original = f.readAll();

    auto P = std::make_unique<TGImage>();
    P->Init(list.get(), file);
    ASSERT_TRUE(P->HasPic()) << P->LoadError().toStdString();
    list->InsertObject(std::move(P));
    const QByteArray bytes = Bytes(*list);
    ASSERT_EQ(Read(bytes).Code(), 0);
    for (int i = 0; i < read->Count(); ++i)
        if (read->Items(i)->IsA<TGImage>()) {
            QByteArray stored;
            XXDecodeString(static_cast<TGImage*>(read->Items(i))->EncodePicData(), stored);
            EXPECT_EQ(stored, original);
        }
    EXPECT_EQ(Bytes(*read), bytes);
}

TEST_F(PictureDrawing, EveryPictureFormatOfTheImportFilterLoadsAtItsSize)
{
    QTemporaryDir dir;
    QImage photo(30, 20, QImage::Format_RGB32);
    photo.fill(qRgb(40, 90, 160));
    // Qt writes no GIF: that one is a fixture.
    for (const char* format : {"png", "jpg", "bmp", "gif", "ico", "tif", "webp"}) {
        SCOPED_TRACE(format);
        QString file = dir.filePath(QStringLiteral("bild.") + QLatin1String(format));
        if (qstrcmp(format, "gif") == 0)
            file = (planora::test::FixturesDir() + QStringLiteral("/pictures/bild.gif"));
        else
            ASSERT_TRUE(photo.save(file, format));
        auto P = std::make_unique<TGImage>();
        P->Init(list.get(), file);
        ASSERT_TRUE(P->HasPic()) << P->LoadError().toStdString();
        // The GIF fixture has to be 30 x 20 pixels as well, since this check runs for it
        // unchanged.
        EXPECT_EQ(P->Picture()->size(), QSize(30, 20));
    }
}

TEST_F(PictureDrawing, AFileThatIsNoPictureGivesAMessage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("drawing.emf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x01\x00\x00\x00 not a picture");
    // Closed before Init opens the same file, so that the buffered bytes are on the disk.
    f.close();
    // Two kinds of failure, a file that is there but holds no image and a path that does not
    // exist, must end in the same message.
    for (const QString& name : {file, dir.filePath(QStringLiteral("missing.png"))}) {
        auto P = std::make_unique<TGImage>();
        // A failed load is reported through HasPic and LoadError and not by an exception, so
        // callers have to ask.
        EXPECT_NO_THROW(P->Init(list.get(), name));
        EXPECT_FALSE(P->HasPic());
        EXPECT_TRUE(P->LoadError().contains(QStringLiteral("kann nicht geladen werden")));
    }
}

// A PNG whose header declares w x h pixels and which holds no pixel data.
QByteArray PngHeaderOnly(quint32 w, quint32 h)
{
    // The array starts with the chunk type because the PNG checksum covers type and data but not
    // the length field.
    QByteArray ihdr("IHDR");
    char dims[8];
    qToBigEndian(w, dims);
    qToBigEndian(h, dims + 4);
    // The lengths are given explicitly, since these bytes contain zeros that would end a C string.
    ihdr.append(dims, 8).append("\x08\x02\x00\x00\x00", 5);
    char len[4], crc[4];
    // The length counts the data without the type: two sizes of 4 bytes and 5 more bytes make 13.
    qToBigEndian(quint32(13), len);
    // The checksum is a real one, so that the header is not refused for it before the declared
    // size matters.
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), ihdr.size())), crc);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(len, 4) + ihdr + QByteArray(crc, 4);
}

TEST_F(PictureDrawing, DamagedDataGivesAnEmptyPictureThatKeepsItsText)
{
    QImage small(20, 10, QImage::Format_RGB32);
    small.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(small.save(&png, "PNG"));
    QString good, huge;
    XXEncodeBytes(png.data(), good);
    XXEncodeBytes(PngHeaderOnly(100000, 100000), huge);
    // Four kinds of damage: three characters overwritten in place, the text cut in half, a header
    // that claims 100000 x 100000 pixels (40 gigabytes at four bytes a pixel), and a very short
    // text.
    const QString cases[] = {QString(good).replace(10, 3, QStringLiteral("*#!")), good.left(good.size() / 2), huge,
                             QStringLiteral("V7qM")};
    for (const QString& data : cases) {
        const QByteArray doc = Doc("<Picture id=\"6\" name=\"Bild1\"><position lefttop=\"-1;1\" rightbottom=\"1;-1\"/>"
                                   "<data><![CDATA[" + data.toUtf8() + "]]></data></Picture>");
        const TGeoReadResult r = Read(doc);
        // A damaged picture is no read error: the drawing loads, and the damage is told by the
        // picture and by DamagedPicturesMessage.
        ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
        ASSERT_TRUE(read->Count() > 0);
        auto* P = dynamic_cast<TGImage*>(read->Items(read->Count() - 1));
        ASSERT_NE(P, nullptr);
        EXPECT_FALSE(P->HasPic());
        EXPECT_TRUE(P->PictureDamaged());
        EXPECT_FALSE(DamagedPicturesMessage(*read).isEmpty());
        const QByteArray again = Bytes(*read);
        // The text goes back into the file character by character, so opening and saving a drawing
        // does not destroy data that could not be decoded.
        EXPECT_TRUE(again.contains("<![CDATA[" + data.toUtf8() + "]]>"));
    }
}

TEST_F(PictureDrawing, PicturesOfADrawingShareOneBoundOnDecodedMemory)
{
    // Three pictures at the pixel cap whose data is small (one bit a pixel, all of one colour):
    // decoded, each takes a quarter of a gigabyte. The first two fit in the drawing's bound, the
    // third keeps its data and shows as a picture that could not be read; the point after them
    // and the pictures' data are all there.
    constexpr int side = 8000;
    // One picture has 64,000,000 pixels and takes 256,000,000 bytes at four bytes a pixel. Two
    // need 512,000,000 and fit, three need 768,000,000 and do not. If the limits change, the build
    // stops here instead of the test losing its sense.
    static_assert(qint64(side) * side <= TGImage::MaxPixels);
    static_assert(2 * qint64(side) * side * 4 <= TGImage::MaxDrawingPictureBytes);
    static_assert(3 * qint64(side) * side * 4 > TGImage::MaxDrawingPictureBytes);
    QImage bits(side, side, QImage::Format_Mono);
    bits.fill(0);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(bits.save(&png, "PNG"));
    // The stored data stays under one megabyte, so it is the decoded size that brings the third
    // picture over the bound.
    ASSERT_LT(png.data().size(), 1 << 20);
    QString data;
    XXEncodeBytes(png.data(), data);
    QByteArray objects;
    for (int id = 6; id <= 8; ++id)
        objects += "<Picture id=\"" + QByteArray::number(id) + "\" name=\"Bild" + QByteArray::number(id) +
                   "\"><position lefttop=\"-1;1\" rightbottom=\"1;-1\"/><data><![CDATA[" + data.toUtf8() +
                   "]]></data></Picture>";
    objects += "<Point id=\"9\" name=\"P\"><position x=\"1\" y=\"2\"/></Point>";
    const TGeoReadResult r = Read(Doc(objects));
    ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
    std::vector<TGImage*> pictures;
    bool point = false;
    for (int i = 0; i < read->Count(); ++i) {
        if (auto* P = dynamic_cast<TGImage*>(read->Items(i)))
            pictures.push_back(P);
        point = point || (read->Items(i)->Name() == QStringLiteral("P") && read->Items(i)->X == 1.0);
    }
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_TRUE(point);
    // The bound is used up in file order: the earlier pictures keep their pixels and the later one
    // goes without.
    EXPECT_TRUE(pictures[0]->HasPic());
    EXPECT_TRUE(pictures[1]->HasPic());
    EXPECT_FALSE(pictures[2]->HasPic());
    EXPECT_TRUE(pictures[2]->PictureDamaged());
    EXPECT_FALSE(DamagedPicturesMessage(*read).isEmpty());
    EXPECT_LE(TGImage::DecodedPictureBytes(*read), TGImage::MaxDrawingPictureBytes);
    // The count is 3, so the picture that was not decoded is written back like the others.
    EXPECT_EQ(Bytes(*read).count("<![CDATA[" + data.toUtf8() + "]]>"), 3);
    // A picture that goes gives its share back.
    const qint64 before = TGImage::DecodedPictureBytes(*read);
    // The total counts what is held now, not what was ever loaded, so exactly one picture's
    // 256,000,000 bytes must leave it.
    pictures[0]->DecodePicData(QString());
    EXPECT_EQ(TGImage::DecodedPictureBytes(*read), before - qint64(side) * side * 4);
}

TEST_F(PictureDrawing, TheDefaultLookReplacesStoredValues)
{
    const QByteArray doc = Doc("<Picture id=\"6\" name=\"Bild1\"><appearance color=\"$000000FF\" line_width=\"9\"/>"
                               "<position lefttop=\"-1;1\" rightbottom=\"1;-1\"/></Picture>");
    ASSERT_EQ(Read(doc).Code(), 0);
    auto* P = dynamic_cast<TGImage*>(read->Items(read->Count() - 1));
    ASSERT_NE(P, nullptr);
    // The colour and the line width 9 from the file give way to the fixed grey and the width 3.
    EXPECT_EQ(P->MyColour(), TColor(0x808080));
    EXPECT_EQ(P->MyLineWidth(), 3);
    EXPECT_TRUE(P->IsLocked);
    // A picture without a data element is empty but not damaged. The two states must stay apart,
    // or such a drawing would bring up the damage message.
    EXPECT_FALSE(P->HasPic());
    EXPECT_FALSE(P->PictureDamaged());
    EXPECT_EQ(P->X2, 1.0);
}

} // namespace

namespace {

TEST(PictureFromOrigin, TheLegacyBackgroundBecomesItemFive)
{
    using namespace planora;
    // There is no fixture here, so the test starts the engine itself before it builds a list.
    InitEngine();
    QImage screen(400, 300, QImage::Format_RGB32);
    TPainterCanvas canvas(screen);
    // The second case has no world corners, so the position must come from the screen rectangle:
    // the left edge 150 gives (150 - 200) / 50 = -1 and the bottom edge 200 gives (150 - 200) / 50
    // = -1.
    const struct {
        double x1, y1, x2, y2;
        TRect rect;
        double wantX1, wantY2;
    } cases[] = {{-1, 1, 2, -1, TRect{}, -1, -1},                  // world corners stored
                 {0, 0, 0, 0, TRect{150, 100, 300, 200}, -1, -1}};  // only the screen rectangle
    for (const auto& c : cases) {
        // A new list for each case, because the export changes both the origin and the object
        // list.
        TGeoObjListe list(nullptr, &canvas, TRect{0, 0, 400, 300});
        list.InitScale(50.0, 50.0, TPoint(200, 150), TRect{0, 0, 400, 300});
        list.InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        auto* origin = dynamic_cast<TGOrigin*>(list.Items(0));
        ASSERT_NE(origin, nullptr);
        origin->BackBMP = std::make_unique<QImage>(30, 20, QImage::Format_RGB32);
        origin->BackX1 = c.x1;
        origin->BackY1 = c.y1;
        origin->BackX2 = c.x2;
        origin->BackY2 = c.y2;
        origin->BackRect = c.rect;
        const int count = list.Count();
        ExportBackPic2GeoList(*origin);
        // The origin gives up its image once the picture object stands for it.
        EXPECT_EQ(origin->BackBMP, nullptr);
        ASSERT_EQ(list.Count(), count + 1);
        auto* P = dynamic_cast<TGImage*>(list.Items(5));
        ASSERT_NE(P, nullptr);
        EXPECT_TRUE(P->HasPic());
        EXPECT_NEAR(P->X, c.wantX1, 1e-9);
        EXPECT_NEAR(P->Y2, c.wantY2, 1e-9);
        // The index of the last valid object must take in the added picture; loops that run up to
        // it would otherwise miss the last object.
        EXPECT_EQ(list.LastValidObjIndex, list.Count() - 1);
    }
}

} // namespace
