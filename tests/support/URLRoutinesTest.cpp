/*
 * Pins down the results of helpers that split and join URLs, push a window back onto a desktop and
 * swap a colour in an image. The URL and window tests loop over local tables of inputs and
 * expected results. Their EXPECT checks let the later rows run after a failure, and the streamed
 * input tells which row failed. The tests share no state, so they can run in any order.
 */
#include "support/URLRoutines.h"

#include <gtest/gtest.h>

using namespace planora;

TEST(ViewerRoutines, ExtractPathAndNameSplitAtTheLastDelimiter)
{
    struct Case { const char* url; const char* path; const char* name; };
    // The delimiter stays with the path, so path plus name gives the input back in every row.
    // Slash, backslash and colon all delimit, and the last one wins whichever kind it is.
    const Case cases[] = {
        {"http://h/a/b/page.html", "http://h/a/b/", "page.html"},
        {"C:\\Daten\\bild.geo", "C:\\Daten\\", "bild.geo"},
        {"C:bild.geo", "C:", "bild.geo"},
        {"http://h/a\\mixed.geo", "http://h/a\\", "mixed.geo"},
        {"bild.geo", "", "bild.geo"},
        {"http://h/a/", "http://h/a/", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractURLPath(QString::fromLatin1(c.url)), QString::fromLatin1(c.path)) << c.url;
        EXPECT_EQ(ExtractURLName(QString::fromLatin1(c.url)), QString::fromLatin1(c.name)) << c.url;
    }
}

TEST(ViewerRoutines, CombineURLResolvesPrefixesWithinTheRoot)
{
    struct Case { const char* base; const char* rel; const char* result; };
    // An empty result means the join was refused. A base without a closing slash counts as a
    // folder, and leading slashes of the relative part are dropped rather than leading to the
    // root. Each "../" takes one folder off: "/home/u/a/" with "../../x.geo" leaves "/home/", then
    // adds the name.
    const Case cases[] = {
        // The plain joins and prefixes.
        {"http://h/a/b/", "../c/x.geo", "http://h/a/c/x.geo"},
        {"http://h/a/b/", "./x.geo", "http://h/a/b/x.geo"},
        {"http://h/a/b/", "/x.geo", "http://h/a/b/x.geo"},
        {"http://h/a/b", "x.geo", "http://h/a/b/x.geo"},
        {"http://h/a/b/", "./.././/x.geo", "http://h/a/x.geo"},
        {"/home/u/a/", "../../x.geo", "/home/x.geo"},
        {"/home/", "../x.geo", "/x.geo"},
        {"file:///home/u/", "../../x.geo", "file:///x.geo"},
        // Only slashes count in the climbing.
        {"http://h/a/b\\c\\", "../x.geo", "http://h/a/x.geo"},
        // Climbing stops at the root: never into the host or the scheme.
        {"http://h/a/", "../../evil.example/x.html", ""},
        {"http://h/", "../x.geo", ""},
        {"/", "../x.geo", ""},
        {"/home/", "../../x.geo", ""},
        {"C:\\Daten\\", "../x.geo", ""},
        {"http://h", "../x.geo", ""},
        // A name starting with "." that is no prefix ends the prefixes and stays.
        {"http://h/a/", ".hidden/x.geo", "http://h/a/.hidden/x.geo"},
        {"http://h/a/", "...x", "http://h/a/...x"},
        // Nothing left to name a file.
        {"http://h/a/", "", ""},
        {"http://h/a/", "./", ""},
        {"http://h/a/b/", "..//", ""},
        {"http://h/a/", "///", ""},
        {"http://h/a/", ".", ""},
        {"http://h/a/b/", "./..", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombineURL(QString::fromLatin1(c.base), QString::fromLatin1(c.rel)), QString::fromLatin1(c.result))
            << c.base << " + " << c.rel;
}

TEST(ViewerRoutines, KeepInWorkAreaMovesOnlyWindowsThatStickOut)
{
    struct Case { QRect desktop; int w, h, x, y, newX, newY; };
    const QRect desk(0, 0, 1000, 800);
    const QRect shifted(-200, 100, 1000, 800); // a monitor left of and below the primary one
    // A window past an edge ends up 5 pixels inside it, while one exactly flush stays. At x 901 a
    // width of 100 ends at 1001, past 1000, so x becomes 1000 - 100 - 5 = 895. The shifted desktop
    // ends at x 800 and y 900, giving 695 and 845.
    const Case cases[] = {
        {desk, 100, 50, 0, 0, 0, 0},           // flush with the top-left edges
        {desk, 100, 50, 900, 750, 900, 750},   // flush with the far edges
        {desk, 100, 50, -1, -1, 5, 5},
        {desk, 100, 50, 901, 751, 895, 745},
        {desk, 101, 51, 900, 750, 894, 744},   // odd sizes
        {desk, 1200, 900, 10, 10, -205, -105}, // larger than the desktop: the far edge wins
        {shifted, 100, 50, -201, 99, -195, 105},
        {shifted, 100, 50, 701, 851, 695, 845},
    };
    for (const Case& c : cases) {
        // The call changes x and y in place, so copies keep the table's start values for the
        // failure messages.
        int x = c.x;
        int y = c.y;
        KeepInWorkArea(c.w, c.h, x, y, c.desktop);
        EXPECT_EQ(x, c.newX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.newY) << c.x << "," << c.y;
    }
}

TEST(ViewerRoutines, ReplaceBitmapColorChangesExactMatchesOnly)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(ToQColor(clWhite));
    // The red pixels are the first and the last of the image, so a loop that stops a row or column
    // short fails.
    image.setPixelColor(0, 0, ToQColor(clRed));
    image.setPixelColor(2, 1, ToQColor(clRed));
    image.setPixelColor(1, 0, ToQColor(RGBColor(0xFE, 0, 0))); // one step off red
    ReplaceBitmapColor(image, clRed, clBlue);
    EXPECT_EQ(FromQColor(image.pixelColor(0, 0)), clBlue);
    EXPECT_EQ(FromQColor(image.pixelColor(2, 1)), clBlue);
    EXPECT_EQ(FromQColor(image.pixelColor(1, 0)), RGBColor(0xFE, 0, 0));
    EXPECT_EQ(FromQColor(image.pixelColor(1, 1)), clWhite);

    // A null image has no pixels to visit and must come back still null.
    QImage empty;
    ReplaceBitmapColor(empty, clRed, clBlue);
    EXPECT_TRUE(empty.isNull());
}
