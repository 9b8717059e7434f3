/*
 * Checks the drawn icons by their pixels, since a blank or repeated drawing still compiles. Each
 * picture is turned into an image, then either counted for pixels with ink or compared byte for
 * byte with the pictures already seen in the same test. Tool buttons and style glyphs go through a
 * set of raw image bytes, while cursors are examined around their hot spot and by the weight of
 * their lines. The tests share no state and can run in any order.
 */
#include "mainwin/shared/Icons.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace planora {
namespace {

QImage ButtonImage(TSpBtn b) { return ToolButtonIcon(b).pixmap(32, 32).toImage(); }

// Every button has a picture of its own: an empty or repeated picture means a button the user
// cannot tell apart. The two colour buttons share the pot the window recolours.
TEST(Icons, EveryToolButtonHasItsOwnPicture)
{
    QSet<QByteArray> seen;
    for (int i = 0; i < SpBtnCount; ++i) {
        const auto b = TSpBtn(i);
        // One fixed pixel format makes the raw bytes of different buttons comparable. A null image
        // stays null through the conversion, so the next check still catches it.
        const QImage img = ButtonImage(b).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(img.isNull()) << i;
        int inked = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                inked += qAlpha(img.pixel(x, y)) > 0;
        EXPECT_GT(inked, 20) << "button " << i << " is nearly empty";
        if (b == TSpBtn::SB_FillColour)
            continue;
        // The byte array copies the pixels, so the set does not depend on img, which dies at the
        // end of each round.
        const QByteArray bits(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
        EXPECT_FALSE(seen.contains(bits)) << "button " << i << " repeats another picture";
        seen.insert(bits);
    }
}

TEST(Icons, StyleGlyphsCoverTheirMenusAndNothingElse)
{
    const std::pair<TStyleGlyph, int> kinds[] = {{TStyleGlyph::LineStyle, 6},
                                                 {TStyleGlyph::PointShape, 10},
                                                 {TStyleGlyph::FillPattern, 9},
                                                 {TStyleGlyph::ColourPot, 3}};
    for (const auto& [kind, count] : kinds) {
        QSet<QByteArray> seen;
        for (int i = 0; i < count; ++i) {
            const QImage img = StyleGlyph(kind, i).toImage();
            ASSERT_EQ(img.size(), QSize(32, 32));
            const QByteArray bits(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
            EXPECT_FALSE(seen.contains(bits)) << int(kind) << "/" << i;
            seen.insert(bits);
        }
        // Valid indexes run from 0 to count - 1. Both neighbours of that range must give a null
        // pixmap, so a glyph added without raising the count here fails.
        EXPECT_TRUE(StyleGlyph(kind, count).isNull());
        EXPECT_TRUE(StyleGlyph(kind, -1).isNull());
    }
}

TEST(Icons, CursorsHaveTheirHotSpotOnThePicture)
{
    for (int id = crHand; id <= crCrossCircleFat; ++id) {
        const QCursor c = EditorCursor(TCursorId(id), false);
        const QImage img = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(img.isNull()) << id;
        const QPoint hot = c.hotSpot();
        ASSERT_TRUE(img.rect().contains(hot)) << id;
        // The hot spot lies on or next to ink, so that the click lands where the picture points.
        bool nearInk = false;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint q = hot + QPoint(dx, dy);
                // The contains test comes first, so pixels outside the picture are not read: with
                // the hot spot at (0, 0) just 16 of the 49 neighbours are looked at.
                nearInk |= img.rect().contains(q) && qAlpha(img.pixel(q)) > 0;
            }
        EXPECT_TRUE(nearInk) << id;
    }
    // Fat variants are drawn with heavier lines.
    auto ink = [](const QCursor& c) {
        // Counting above half opacity leaves out the faint edge pixels of smoothed lines.
        const QImage img = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qAlpha(img.pixel(x, y)) > 128;
        return n;
    };
    EXPECT_GT(ink(EditorCursor(crCross, true)), ink(EditorCursor(crCross, false)));
    EXPECT_EQ(ink(EditorCursor(crCrossFat, false)), ink(EditorCursor(crCross, true)));
}

} // namespace
} // namespace planora
