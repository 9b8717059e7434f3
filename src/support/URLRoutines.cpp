/*
 * Splits and joins URLs as plain text, moves window positions back inside a desktop and swaps one
 * colour in an image. The two split functions share one search for the last delimiter, and
 * CombineURL relies on URLRootSlash to know how far "../" may climb. The URL functions return new
 * strings, while the window and bitmap helpers change their arguments in place.
 */
#include "support/URLRoutines.h"

#include <QGuiApplication>
#include <QScreen>

namespace planora {

namespace {

bool IsURLDelimiter(QChar c) { return c == u'/' || c == u':' || c == u'\\'; }

qsizetype LastDelimiter(const QString& url)
{
    for (qsizetype i = url.size() - 1; i >= 0; --i)
        if (IsURLDelimiter(url[i]))
            return i;
    return -1;
}

} // namespace

// Without a delimiter LastDelimiter gives -1, so the cut is at 0: the path is empty and the name
// is the whole text.
QString ExtractURLPath(const QString& url) { return url.left(LastDelimiter(url) + 1); }

QString ExtractURLName(const QString& url) { return url.mid(LastDelimiter(url) + 1); }

int URLRootSlash(const QString& base)
{
    const qsizetype scheme = base.indexOf(u"://");
    if (scheme >= 0)
        return int(base.indexOf(u'/', scheme + 3));
    return int(base.indexOf(u'/'));
}

QString CombineURL(const QString& base, const QString& rel)
{
    QString b = base;
    QString r = rel;
    const int root = URLRootSlash(base);
    while (r.startsWith(u'.')) {
        if (r.startsWith(u"../")) {
            r.remove(0, 3);
            // Above the root lie the scheme and the host: a link may not climb into them. The
            // last character (normally the closing "/") is not looked at.
            if (root < 0 || b.size() - 1 <= root)
                return QString();
            b.truncate(b.lastIndexOf(u'/', b.size() - 2) + 1);
        } else if (r.startsWith(u"./")) {
            r.remove(0, 2);
        } else {
            break; // a hidden folder's name
        }
    }
    // A link such as "/c" is therefore joined onto the folder like "c", not onto the root.
    while (r.startsWith(u'/'))
        r.remove(0, 1);
    // "." and ".." alone are prefixes without their slash.
    if (r.isEmpty() || r == u"." || r == u"..")
        return QString();
    return b.endsWith(u'/') ? b + r : b + u'/' + r;
}

void KeepInWorkArea(int w, int h, int& x, int& y, const QRect& desktop)
{
    const int left = desktop.left();
    const int top = desktop.top();
    // Computed from the width because QRect::right() is one less than this exclusive edge.
    const int right = left + desktop.width();
    const int bottom = top + desktop.height();
    if (left > x)
        x = left + 5;
    // With right 1920 and w 400, an x of 1600 becomes 1515, while 1520 is flush and stays.
    if (right - w < x)
        x = right - w - 5;
    if (top > y)
        y = top + 5;
    if (bottom - h < y)
        y = bottom - h - 5;
}

void KeepInWorkArea(int w, int h, int& x, int& y)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the position is left unchanged.
    if (screen)
        KeepInWorkArea(w, h, x, y, screen->virtualGeometry());
}

void ReplaceBitmapColor(QImage& bitmap, TColor oldColor, TColor newColor)
{
    if (bitmap.isNull())
        return;
    // The mask drops the alpha here and in the comparison below, so translucent pixels of the old
    // colour match too.
    const QRgb oldRgb = ToQColor(ColorToRGB(oldColor)).rgb() & RGB_MASK;
    const QColor replacement = ToQColor(ColorToRGB(newColor));
    for (int x = 0; x < bitmap.width(); ++x)
        for (int y = 0; y < bitmap.height(); ++y) {
            const QRgb pixel = bitmap.pixel(x, y);
            if ((pixel & RGB_MASK) != oldRgb)
                continue;
            QColor c = replacement;
            c.setAlpha(qAlpha(pixel));
            bitmap.setPixelColor(x, y, c);
        }
}

} // namespace planora
