#pragma once
// A rectangle of the drawing area (pixels, Left, Top, Right, Bottom) as a picture file (BMP, PNG,
// JPEG) or a metafile (EMF, WMF), chosen by the file name's extension.
//
// Pictures: at resolution 0 (the screen's) the screen image is copied, otherwise the world
// rectangle is drawn anew at the scale resolution / screen resolution; the file carries the
// resolution in its own fields (at 0 the screen's, so that it tells the truth). Metafiles: the
// drawing painted through a TMetafileCanvas at factor 1.
//
// Every export builds the whole file in memory and replaces the target in one piece: a failure
// leaves an existing file as it was.
#include "platform/Rect.h"

#include <QByteArray>
#include <QString>

namespace planora {

class TGeoObjListe;

// ExportBitmap's codes: 0 written; 1 drawing, encoding or writing failed; 2 the extension is none
// of .bmp, .png, .jpg, .jpeg (nothing written); 3 no picture of that size (an empty or inverted
// rectangle, or one above the caps below); 5 the user stopped the export (nothing written); 6 the
// disk is full; 7 the folder lets only another user replace the file (the drawing writer's codes).
//
// An export is long work (platform/LongWork.h): drawn anew, it reports each object drawn, and the
// user may stop it. What its work budget cut the drawing names (TakeOutputCutNames).
enum : int {
    ExportOk = 0,
    ExportFailed = 1,
    ExportUnknownType = 2,
    ExportNoPicture = 3,
    ExportStopped = 5,
    ExportDiskFull = 6,
    ExportNotReplaceable = 7
};

// A picture larger than this on a side or in all is refused before anything is allocated.
inline constexpr int MaxExportPictureSide = 16384;
inline constexpr long long MaxExportPicturePixels = 256LL * 1000 * 1000;
// The JPEG encoder's quality (Qt's own default is 75, visibly blurring thin lines and text).
inline constexpr int ExportJpegQuality = 90;

[[nodiscard]] int ExportBitmap(const TRect& Rect, const QString& FileName, TGeoObjListe& Drawing, int Dpi);
// The same file's bytes in memory; extension as in a file name ("png", ".PNG", "x.png" alike).
[[nodiscard]] int EncodeBitmap(const TRect& Rect, const QString& Extension, TGeoObjListe& Drawing, int Dpi,
                               QByteArray& Out);

// 0 written, 1 any error (also an empty or inverted rectangle: no file then), 5 stopped by the user
// (no file either), 6 and 7 as above. ".EMF" in any case
// gives an enhanced metafile, every other extension a placeable Windows metafile.
[[nodiscard]] int ExportMetafile(const TRect& Rect, const QString& FileName, TGeoObjListe& Drawing);
// The metafile's bytes in memory (the clipboard's enhanced metafile: Enhanced true).
[[nodiscard]] int BuildMetafile(const TRect& Rect, TGeoObjListe& Drawing, bool Enhanced, QByteArray& Out);

} // namespace planora
