/*
 * Exercises pictures, their mapped images and the set square in a drawing: hit testing, dragging,
 * buffering, file round trips and scaled export. The fixture's helpers build each object and hand
 * it to the drawing's list, which then owns it. Drags are simulated by writing a mouse position,
 * filling the drag list, writing a new position and calling UpdateParams, so the position at the
 * time of FillDragList is the grab point. The buffering tests compare render counts before and
 * after such steps, and changes of scale need InitScale followed by Rescale. A separate test
 * checks the class registry without any drawing.
 */
#include "primitives/FileTestDrawing.h"

#include "constructions/DerivedClasses.h"
#include "constructions/GConic.h"
#include "constructions/GImage.h"
#include "constructions/GLocLine.h"
#include "constructions/GMappings.h"
#include "primitives/GLongLine.h"
#include "mainwin/shared/EngineStartup.h"
#include "QuarterTurn.h"

namespace {

using namespace planora;

class PictureToolDrawing : public primtest::FileDrawing {
protected:
    void SetUp() override
    {
        FileDrawing::SetUp();
        RegisterPictureClasses();
    }
    // The corners are given as left, top, right, bottom in world coordinates, with y pointing up,
    // so y1 is the larger one. The bitmap's size in pixels is independent of them.
    TGImage* Picture(double x1, double y1, double x2, double y2)
    {
        QImage bmp(40, 20, QImage::Format_RGB32);
        bmp.fill(Qt::darkBlue);
        auto P = std::make_unique<TGImage>();
        P->InitFromBMP(list.get(), bmp, x1, y1, x2, y2);
        return static_cast<TGImage*>(list->InsertObject(std::move(P)));
    }
    TGeoObj* Turn()
    {
        auto T = std::make_unique<picturetest::QuarterTurn>();
        T->TGeoObj::Init(list.get(), false);
        T->WriteDataValid(true);
        return list->InsertObject(std::move(T));
    }
    // A fresh set square has its zero at the origin and its long side along the x axis from -8.1
    // to 8.1, with the right angle pointing down to (0, -8.1).
    TGSetsquare* Setsquare()
    {
        auto S = std::make_unique<TGSetsquare>();
        S->Init(list.get(), true);
        return static_cast<TGSetsquare*>(list->InsertObject(std::move(S)));
    }
};

TEST_F(PictureToolDrawing, MappedPictureUnderAQuarterTurnIsHitOnlyInTheTurnedRegion)
{
    TGImage* P = Picture(-2, 1, 2, -1);
    auto M = std::make_unique<TGMappedImage>();
    M->Init(list.get(), P, Turn(), true);
    TGMappedImage* m = static_cast<TGMappedImage*>(list->InsertObject(std::move(M)));
    ASSERT_TRUE(m->DataValid());
    EXPECT_EQ(m->SourcePicture(), P);
    // The source covers x from -2 to 2 and y from -1 to 1, the image x from -1 to 1 and y from -2
    // to 2. So (0, 1.5) lies in the image alone and (1.5, 0) in the source alone, which must count
    // as a miss.
    const struct {
        double x, y, dist;
    } cases[] = {{0, 1.5, 0}, {0.8, -1.8, 0}, {1.5, 0, 10000}, {-1.8, 0.8, 10000}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(m->Dist(c.x, c.y), c.dist) << c.x << "," << c.y;
    EXPECT_FALSE(m->IsCompatibleWith(CG_DRAGGABLE));
    // This is the upper left corner of the turned region, the image of the source's (2, 1).
    // Mapping the source's own upper left corner (-2, 1) would give (-1, -2).
    EXPECT_NEAR(m->X1, -1.0, 1e-12);
    EXPECT_NEAR(m->Y1, 2.0, 1e-12);
}

TEST_F(PictureToolDrawing, TheSourceWalkStopsAtAMissingParentOrACycle)
{
    auto a = std::make_unique<TGMappedImage>();
    auto b = std::make_unique<TGMappedImage>();
    a->Init(nullptr, nullptr, nullptr, false);
    EXPECT_EQ(a->SourcePicture(), nullptr);
    EXPECT_FALSE(a->DataValid());
    b->Init(nullptr, a.get(), nullptr, false);
    // Closes the ring: b has a as its source and now a has b. SourcePicture has to end with null
    // from either side instead of walking for ever.
    a->BecomesChildOf(b.get());
    EXPECT_EQ(a->SourcePicture(), nullptr);
    EXPECT_EQ(b->SourcePicture(), nullptr);
    a->UpdateParams();
    EXPECT_FALSE(a->DataValid());
    // The link made by hand is taken back while both objects still exist; b, declared last, is
    // destroyed first.
    a->Stops2BeChildOf(b.get());
}

TEST_F(PictureToolDrawing, SetsquareZonesMoveTurnAndMiss)
{
    TGSetsquare* S = Setsquare();
    const struct {
        double x, y, dist;
    } cases[] = {{0, -1, -1}, {0, -5, 0}, {6, -5, 10000}, {-7, -0.5, 0}, {0, 0.5, 10000}};
    for (const auto& c : cases)
        EXPECT_EQ(S->Dist(c.x, c.y), c.dist) << c.x << "," << c.y;
}

TEST_F(PictureToolDrawing, SetsquareGrabbedOutsideTurnsInsideMoves)
{
    TGSetsquare* S = Setsquare();
    // The start position must be written before FillDragList and the target after it, or there
    // would be no movement between the two. Resetting the list ends the drag, so the next call
    // grabs afresh.
    auto dragTo = [&](TPoint from, TPoint to) {
        list->WriteLastMousePos(from);
        list->FillDragList(S);
        list->WriteLastMousePos(to);
        S->UpdateParams();
        list->ResetDragList(true);
    };
    dragTo({200, 400}, {450, 150});   // world (0, -5) to (5, 0): a quarter turn
    // (X, Y) is the left end of the long side. The quarter turn takes it from (-8.1, 0) to (0,
    // -8.1), while the zero (X0, Y0) stays in place.
    EXPECT_NEAR(S->X, 0.0, 1e-9);
    EXPECT_NEAR(S->Y, -8.1, 1e-9);
    EXPECT_NEAR(S->X0, 0.0, 1e-12);
    dragTo({200, 160}, {250, 210});   // world (0, -0.2) by (1, -1): moved
    EXPECT_NEAR(S->X0, 1.0, 1e-9);
    EXPECT_NEAR(S->Y0, -1.0, 1e-9);
    EXPECT_NEAR(S->X, 1.0, 1e-9);
    EXPECT_NEAR(S->Y, -9.1, 1e-9);
}

TEST_F(PictureToolDrawing, SetsquareSizeFromTheFileWithinBounds)
{
    const struct {
        const char* lefttop;
        const char* midtop;
        double halflen, x;
    } cases[] = {{"-4;0", "0;0", 4.0, -4.0},  {"1;1", "1;1", 8.1, -7.1},   {"-500;2", "0;2", 8.1, -8.1},
                 {"3;4", "0;0", 5.0, 3.0}};
    for (const auto& c : cases) {
        const QByteArray doc = Doc(QByteArray("<Setsquare id=\"6\"><position lefttop=\"") + c.lefttop +
                                   "\" rightbottom=\"0;0\" leftbottom=\"0;0\" midtop=\"" + c.midtop +
                                   "\"/></Setsquare>");
        const TGeoReadResult r = Read(doc);
        ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
        // The set square is the last object read. Had it become some other class, the cast would
        // give null and the next check would stop the test.
        auto* S = dynamic_cast<TGSetsquare*>(read->Items(read->Count() - 1));
        ASSERT_NE(S, nullptr);
        EXPECT_NEAR(S->halflen, c.halflen, 1e-9) << c.lefttop;
        EXPECT_NEAR(S->X, c.x, 1e-9) << c.lefttop;
    }
}

TEST_F(PictureToolDrawing, SetsquareBufferIsTheWholeSquareUnlessHugeThenAroundTheDevice)
{
    list->InitScale(96 / 2.54, 96 / 2.54, TPoint(200, 150), TRect{0, 0, 400, 300});
    TGSetsquare* S = Setsquare();
    // The long side of 16.2 cm at 96 / 2.54 pixels per cm is about 612.3 pixels, rounded up to
    // 613.
    EXPECT_EQ(S->FullBufferSize(), QSize(613, 613));
    list->Repaint();
    EXPECT_EQ(S->Buffer().size(), S->FullBufferSize());   // larger than the window, still whole
    list->InitScale(400, 400, TPoint(200, 150), TRect{0, 0, 400, 300});
    S->Rescale();
    list->Repaint();
    // At 400 pixels per cm the full square would be some 6480 pixels wide, beyond the limit. The
    // buffer is then bounded by three times the window in each direction.
    EXPECT_GT(qint64(S->FullBufferSize().width()) * S->FullBufferSize().height(), TGSetsquare::MaxBufferPixels);
    EXPECT_LE(S->Buffer().width(), 3 * 400);
    EXPECT_LE(S->Buffer().height(), 3 * 300);
    EXPECT_GT(S->RenderCount(), 0);
}

// Moving the square by its inner part in steps of a pixel; returns the renders it cost.
static int RendersForMoves(TGeoObjListe& list, TGSetsquare* S, int steps, int dx)
{
    // The first drawing fills the buffer and is not counted; only renders caused by the moves are
    // returned.
    S->DrawIt();
    const int before = S->RenderCount();
    const TPoint at{S->sx0, S->sy0};
    list.WriteLastMousePos({at.x, at.y + 5});
    list.FillDragList(S);
    for (int k = 1; k <= steps; ++k) {
        // Each position is measured from the grab point, not from the previous step, so after k
        // steps the square has moved by k * dx pixels.
        list.WriteLastMousePos({at.x + k * dx, at.y + 5});
        S->UpdateParams();
        S->DrawIt();
    }
    list.ResetDragList(true);
    return S->RenderCount() - before;
}

TEST_F(PictureToolDrawing, MovedSetsquareKeepsItsBufferAlsoWhenItIsLargerThanTheWindow)
{
    struct Row {
        double pxPerCm;
        int steps, dx, renders;
    } rows[] = {
        {10, 200, 1, 0},    // the whole square in the window
        {40, 200, 1, 0},    // wider than the window: the whole buffer all the same
        {400, 50, 1, 0},    // huge: buffered around the window, still covering it after 50 pixels
        {400, 3, 200, 1},   // and rendered again once the visible part has left the buffer
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pxPerCm);
        list->InitScale(row.pxPerCm, row.pxPerCm, TPoint(200, 150), TRect{0, 0, 400, 300});
        TGSetsquare* S = Setsquare();
        S->Rescale();
        // In the last row three moves of 200 pixels add up to 600, with a buffer at most 1200 wide
        // around a window of 400. Exactly one of them may cost a render.
        EXPECT_EQ(RendersForMoves(*list, S, row.steps, row.dx), row.renders);
        // Each row must start with a set square made at its own scale, so the old one is removed.
        list->FreeObject(S);
    }
}

TEST_F(PictureToolDrawing, SetsquareRendersAgainOnlyAfterATurnOrARescale)
{
    list->InitScale(10, 10, TPoint(200, 150), TRect{0, 0, 400, 300});   // the whole square in the window
    TGSetsquare* S = Setsquare();
    S->DrawIt();
    const int first = S->RenderCount();
    list->WriteLastMousePos({200, 155});
    list->FillDragList(S);
    list->WriteLastMousePos({210, 160});
    S->UpdateParams();
    S->DrawIt();
    EXPECT_EQ(S->RenderCount(), first);   // moved: the buffer is reused
    list->WriteLastMousePos({280, 150});
    // FillDragList is not called again, so this step belongs to the same drag as the move before
    // it. A changed direction makes the buffered picture unusable and costs exactly one render.
    S->UpdateParams();   // turned
    S->DrawIt();
    EXPECT_EQ(S->RenderCount(), first + 1);
    list->ResetDragList(true);
    list->InitScale(15, 15, TPoint(200, 150), TRect{0, 0, 400, 300});
    S->Rescale();
    S->DrawIt();
    EXPECT_EQ(S->RenderCount(), first + 2);
    EXPECT_EQ(S->Buffer().size(), S->FullBufferSize());
}

TEST_F(PictureToolDrawing, PictureAndSetsquareReadAndWriteToTheSameBytes)
{
    TGImage* P = Picture(-2, 1, 2, -1);
    P->IsLocked = false;
    // Its image in the line y = x, through the real reflection.
    RegisterTransformationClasses();
    TGPoint* O = Pt(0, 0);
    TGPoint* D = Pt(1, 1);
    TGeoObj* axis = Add<TGLongLine>(O, D, true);
    // Kind 1 with a line as parent is the reflection in that line, which swaps x and y here.
    TGeoObj* reflection = Add<TGSimiliarity>(1, axis, nullptr);
    auto M = std::make_unique<TGMappedImage>();
    M->Init(list.get(), P, reflection, true);
    TGeoObj* image = list->InsertObject(std::move(M));
    ASSERT_TRUE(image->DataValid());
    EXPECT_EQ(image->Dist(0, 1.5), 0.0);   // inside the reflected region only
    EXPECT_EQ(image->Dist(1.5, 0), 10000.0);
    Setsquare();
    // One set of bytes serves as the reference for the golden file before the drawing is read back
    // and compared with itself.
    const QByteArray bytes = Bytes(*list);
    EXPECT_EQ(bytes, primtest::Golden("pictures.geo", bytes));
    ExpectSameBytesAfterReading();
}

TEST(DerivedRegistration, EveryClassIsCreatedByNameAsItselfAndTwiceChangesNothing)
{
    InitEngine();
    auto& reg = GeoClassRegistry();
    const int count = reg.Count();
    const char* names[] = {"TGImage", "TGMappedImage", "TGSetsquare", "TGConic", "TGOLConic", "TGEllipseF",
                           "TGEllipseS", "TGEllipseK", "TGParabelF", "TGParabelT", "TGHyperbelF", "TGHyperbelA",
                           "TGLocLine", "TGUnknown"};
    for (const char* name : names) {
        const std::unique_ptr<TGeoObj> GO = reg.Create(QString::fromLatin1(name));
        ASSERT_NE(GO, nullptr) << name;
        // An exact match is needed, because a derived name registered with its base class would
        // still create an object.
        EXPECT_TRUE(GO->IsExactlyNamed(name)) << name;
    }
    RegisterDerivedClasses();
    InitEngine();
    // Registering a name again must not add a second entry, so the count taken after the first
    // InitEngine still holds.
    EXPECT_EQ(reg.Count(), count);
    EXPECT_EQ(PictureFormatDescription(QStringLiteral("jpg")), QStringLiteral("JPEG-Grafikdatei"));
    // The upper-case format name must be recognised just like the lower-case one.
    EXPECT_EQ(PictureFormatDescription(QStringLiteral("PNG")), QStringLiteral("Portable Network Graphics"));
}

} // namespace

namespace {

// The box of the dark pixels of a painting.
QRect DarkBox(const QImage& img)
{
    // The box starts out empty and uniting it with a pixel gives that pixel's box. A painting
    // without dark pixels therefore returns an empty rectangle.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(PictureToolDrawing, SetsquareExportedAtScaleTwoLooksLikeTheScreen)
{
    list->InitScale(20, 20, TPoint(200, 150), TRect{0, 0, 400, 300});
    Setsquare();
    screen.fill(Qt::white);
    list->Repaint();
    const QRect onScreen = DarkBox(screen);
    QImage out(800, 600, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        // The block ends the canvas, and with it the painting, before the image is examined.
        TPainterCanvas outCanvas(out);
        // The window shows 400 / 20 = 20 by 15 cm, which is the exported range from (-10, 7.5) to
        // (10, -7.5). On 800 by 600 pixels everything should be twice as large, the long side
        // about 648 pixels instead of 324.
        list->ExportScaled_To(outCanvas, TOutputStatus::outFile, -10, 7.5, 10, -7.5, 2.0, 1.0);
    }
    const QRect exported = DarkBox(out);
    // Two empty boxes would pass the comparisons below without anything having been drawn.
    ASSERT_FALSE(onScreen.isEmpty());
    EXPECT_NEAR(exported.width(), 2 * onScreen.width(), 3);
    EXPECT_NEAR(exported.height(), 2 * onScreen.height(), 3);
    EXPECT_NEAR(exported.left(), 2 * onScreen.left(), 3);
    EXPECT_NEAR(exported.top(), 2 * onScreen.top(), 3);
}

} // namespace
