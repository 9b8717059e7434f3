// Copy: the clipboard's picture one pixel smaller than the area each way (or the inside of a drawn
// selection), the enhanced metafile under both names scaled by the clipboard factors and read by
// an independent reader, and the screen state given back on every path.
#include "ByMouseTestEnv.h"

#include "ThrowingPoint.h"
#include "mainwin/ClipboardCopy.h"
#include "platform/LongWork.h"
#include "support_main/ScriptedProgress.h"

#include "../support_main/SvgReaders.h"

#include <QClipboard>
#include <QFile>
#include <QtEndian>
#include <QMimeData>

#include <vector>

namespace mainwintest {

namespace {

// The bounds of an EMF header (device units): the frame of the metafile's picture.
QSize EmfBounds(const QByteArray& emf)
{
    // The last value read starts at byte 20 and is four bytes long, so 24 bytes are the least that
    // can be read. Shorter data gives an invalid QSize, which equals no real picture size.
    if (emf.size() < 24)
        return {};
    auto at = [&](int offset) { return qFromLittleEndian<qint32>(emf.constData() + offset); };
    // The bounds include their last row and column, hence the added one: left 0 and right 598 make
    // a width of 599.
    return {at(16) - at(8) + 1, at(20) - at(12) + 1};
}

} // namespace

class ClipboardCopy : public ByMouseTest {
protected:
    // Each test starts with an empty clipboard and a circle about the origin through (2.5, 0). The
    // metafile test relies on that radius of 2.5.
    void SetUp() override
    {
        ByMouseTest::SetUp();
        QGuiApplication::clipboard()->clear();
        Tool(CMD_CIRCLE);
        Click({0.0, 0.0});
        Click({2.5, 0.0});
    }
    // Asked for afresh after each copy, because the clipboard replaces its data object when its
    // contents change.
    const QMimeData* Copied() const { return QGuiApplication::clipboard()->mimeData(); }
};

TEST_F(ClipboardCopy, AreaSizesFollowTheSelectionAndTheFactors)
{
    struct Case {
        const char* name;
        bool selection;
        QRect sel;
        double scale, aspect;
        TCopyArea area;
        QSize meta;
    };
    // A 600 by 400 area loses one pixel each way. The scale applies to both directions and the
    // aspect to the height alone: 599 * 2 = 1198, but 399 * 2 * 1.5 = 1197. A selection from (10,
    // 20) to (110, 70) keeps what lies within its frame: origin (11, 21), width 110 - 10 - 2 = 98,
    // height 70 - 20 - 2 = 48. Dragged backwards it must give the same area, and the factor 0.5
    // then halves it to 49 by 24.
    const Case cases[] = {
        {"Whole", false, {}, 1.0, 1.0, {{0, 0}, 599, 399}, {599, 399}},
        {"WholeScaled", false, {}, 2.0, 1.5, {{0, 0}, 599, 399}, {1198, 1197}},
        {"Selection", true, QRect(QPoint(10, 20), QPoint(110, 70)), 1.0, 1.0, {{11, 21}, 98, 48}, {98, 48}},
        {"SelectionBackwards", true, QRect(QPoint(110, 70), QPoint(10, 20)), 0.5, 1.0, {{11, 21}, 98, 48}, {49, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCopyArea a = CopyAreaOf(c.selection, c.sel, 600, 400);
        EXPECT_EQ(a.Origin.x, c.area.Origin.x);
        EXPECT_EQ(a.Origin.y, c.area.Origin.y);
        EXPECT_EQ(a.Width, c.area.Width);
        EXPECT_EQ(a.Height, c.area.Height);
        EXPECT_EQ(ClipboardMetafileSize(a, c.scale, c.aspect), c.meta);
    }
}

TEST_F(ClipboardCopy, WholeAreaGoesOnTheClipboardAsPictureAndScaledMetafile)
{
    GlobalSettings& set = Settings();
    set.ClipboardScaleX = 2.0;
    set.ClipboardYXAspect = 1.5;
    // Grabbed before the copy as the reference. Both pictures are brought to the same format, so
    // that the comparison is about pixels and not about how they are stored.
    const QImage screen = window->PaintBox1().grab().toImage().convertToFormat(QImage::Format_RGB32);
    window->RunMenuCommand(201);
    const QMimeData* data = Copied();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    const QImage picture = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    const int w = window->PaintBox1().width(), h = window->PaintBox1().height();
    EXPECT_EQ(picture.size(), QSize(w - 1, h - 1));
    EXPECT_EQ(picture, screen.copy(0, 0, w - 1, h - 1));

    const QByteArray emf = data->data(QString::fromLatin1(EmfMimeType));
    ASSERT_FALSE(emf.isEmpty());
    EXPECT_EQ(data->data(QString::fromLatin1(XEmfMimeType)), emf);
    // Unlike the picture, which keeps the screen's size, the metafile is scaled: the width by 2,
    // the height by 2 * 1.5 = 3.
    EXPECT_EQ(EmfBounds(emf), QSize(qRound((w - 1) * 2.0), qRound((h - 1) * 2.0 * 1.5)));
    // The header's description: creator, then the title and the file name.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(emf.constData() + 108),
                                            (emf.size() - 108) / 2);
    // The text was read with an explicit length up to the end of the data, so null characters
    // between its parts do not cut it off and the title can be found behind the creator.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Planora")));
    EXPECT_TRUE(text.contains(window->windowTitle() + QStringLiteral(" / ") + window->ActGeoFileName()));
    // An independent reader sees the circle as an ellipse of the scaled radius.
    const QString file = Path(QStringLiteral("kopie.emf"));
    {
        // The inner block ends the file's life, which flushes and closes it before the converter
        // reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(emf);
    }
    const QByteArray svg = svgtest::ConvertToSvg(file);
    ASSERT_FALSE(svg.isEmpty());
    // World radius times pixels per unit times the scale; the aspect comes on top for the vertical
    // radius. With 40 pixels per unit that would be 200 across and 300 up. The search allows less
    // than 3 units of deviation in each.
    const double r = 2.5 * D().e1x() * 2.0;
    bool circle = false;
    for (const auto& e : svgtest::ParseSvg(svg))
        if (e.name == QLatin1String("ellipse") && std::abs(e.Num("rx") - r) < 3.0 &&
            std::abs(e.Num("ry") - r * 1.5) < 3.0)
            circle = true;
    EXPECT_TRUE(circle) << svg.left(3000).toStdString();
}

TEST_F(ClipboardCopy, SelectionIsCopiedFromInsideAndTheStateComesBack)
{
    GlobalSettings& set = Settings();
    // The clipboard flags are set opposite to the active ones, so a copy that switched the active
    // ones over and did not put them back would show at the end.
    set.IntLineStyleClipboard = true;
    set.IntCurveStyleClipboard = true;
    set.IntLineStyleActive = false;
    set.IntCurveStyleActive = false;
    // The drag starts about 4.24 units from the origin, well clear of the circle of radius 2.5,
    // and pulls up a selection frame.
    Drag({-3.0, 3.0}, {3.0, -3.0});
    ASSERT_EQ(window->Mode().FSelStatus, 3);
    // Read before the command runs, because the copy ends the selection.
    const QRect sel = window->SelRect();
    const QImage screen = window->PaintBox1().grab().toImage().convertToFormat(QImage::Format_RGB32);
    window->RunMenuCommand(201);
    const QMimeData* data = Copied();
    ASSERT_NE(data, nullptr);
    const QImage picture = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    // QRect counts both edges in its width, so the 3 taken off are one for that count and two for
    // the frame. Edges 10 and 110 give width 101 and an inside of 98 starting at 11, as in the
    // table of sizes above. The drawn frame itself stays out of the comparison.
    const QRect inside(sel.left() + 1, sel.top() + 1, sel.width() - 3, sel.height() - 3);
    EXPECT_EQ(picture.size(), inside.size());
    EXPECT_EQ(picture, screen.copy(inside));
    EXPECT_EQ(window->Mode().FSelStatus, 0);
    EXPECT_FALSE(set.IntLineStyleActive);
    EXPECT_FALSE(set.IntCurveStyleActive);
}

TEST_F(ClipboardCopy, AnUnusableFactorPutsNothingThereAndKeepsTheState)
{
    GlobalSettings& set = Settings();
    set.IntLineStyleClipboard = true;
    set.IntLineStyleActive = false;
    // NaN is a case of its own: it compares false with everything, so a test for zero or less
    // alone would let it through. The clipboard is cleared on each pass so that nothing left from
    // the pass before can be taken for a result.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        QGuiApplication::clipboard()->clear();
        set.ClipboardScaleX = bad;
        window->RunMenuCommand(201);
        const QMimeData* data = Copied();
        EXPECT_TRUE(!data || !data->hasFormat(QString::fromLatin1(EmfMimeType)));
        EXPECT_FALSE(set.IntLineStyleActive);
    }
}

TEST_F(ClipboardCopy, AFailingExportGivesTheFlagsAndTheSelectionBackAndSaysSo)
{
    GlobalSettings& set = Settings();
    set.IntLineStyleClipboard = set.IntCurveStyleClipboard = true;
    set.IntLineStyleActive = set.IntCurveStyleActive = false;
    auto P = std::make_unique<TThrowingPoint>();
    P->InitAtWorld(&D(), 1.0, 1.0, true);
    D().InsertObject(std::move(P));
    Drag({-3.0, 3.0}, {3.0, -3.0});
    ASSERT_EQ(window->Mode().FSelStatus, 3);
    ui.ExpectMessage(ModalResult::OK);
    {
        // The point is armed only in this block, around the copy. The drag before it has to paint
        // the same drawing without a failure.
        const ArmedPoints armed;
        window->RunMenuCommand(201);
    }
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Zeichenfehler"));
    EXPECT_FALSE(set.IntLineStyleActive);
    EXPECT_FALSE(set.IntCurveStyleActive);
    EXPECT_EQ(window->Mode().FSelStatus, 0);
    EXPECT_EQ(Copied(), QGuiApplication::clipboard()->mimeData());
    EXPECT_TRUE(!Copied() || !Copied()->hasFormat(QString::fromLatin1(EmfMimeType)));
    // The export draws to another output, so the drawing must be back on the screen even though
    // drawing broke off halfway.
    EXPECT_EQ(D().OutputStatus(), TOutputStatus::outScreen);
}

// A copy the user stops while the picture is computed leaves the clipboard as it was, says so, and
// gives the screen its drawing whole; its progress window names the copy.
TEST_F(ClipboardCopy, AStoppedCopyLeavesTheClipboardAsItWas)
{
    // A known text that must still be there after the stop; an empty clipboard could not show that
    // it was left alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    // The validity of each object before the copy, in list order, to be compared one by one at the
    // end.
    std::vector<bool> valid;
    for (int i = 0; i <= D().LastValidObjIndex; ++i)
        valid.push_back(D().Items(i)->DataValid());
    ScriptedProgress progress;
    const ProgressServiceGuard guard(progress);
    progress.ExpectStop(2);
    ui.ExpectMessage(ModalResult::OK);
    window->RunMenuCommand(201);
    ASSERT_FALSE(progress.Runs().empty());
    EXPECT_TRUE(progress.Runs()[0].stopped);
    // The progress window says what runs: a copy, no picture export.
    EXPECT_EQ(progress.Runs()[0].label, QStringLiteral("Zeichnung wird in die Zwischenablage kopiert ..."));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
    EXPECT_FALSE(Copied() && Copied()->hasFormat(QString::fromLatin1(EmfMimeType)));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              QStringLiteral("Das Kopieren wurde abgebrochen. Die Zwischenablage bleibt unverändert."));
    EXPECT_EQ(D().OutputStatus(), TOutputStatus::outScreen);
    // at() throws if the valid part has grown meanwhile, where a plain index would read past the
    // end.
    for (int i = 0; i <= D().LastValidObjIndex; ++i)
        EXPECT_EQ(D().Items(i)->DataValid(), valid.at(i)) << i;
}

} // namespace mainwintest
