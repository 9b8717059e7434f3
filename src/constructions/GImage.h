#pragma once
// Pictures in the drawing. TGImage shows a bitmap in an axis-parallel world rectangle; unlocked it is
// moved by its inside and resized by its border (corners keep the aspect ratio). TGMappedImage is a
// picture's image under a mapping: the rectangle becomes a parallelogram into which the bitmap is
// copied. TGSetsquare is the drawing tool built on the mapped picture: moved by its inner part,
// turned about the middle of its long side by its outer part.
//
// Picture data in files is untrusted: the text and the declared picture size are checked against
// caps before anything is allocated, and data that cannot be decoded leaves an empty picture (drawn
// as its frame) that writes its text back unchanged.
#include "math/MathBasics.h"
#include "model/DerivedInterfaces.h"
#include "model/GeoObj.h"

#include <QImage>
#include <QPolygon>
#include <array>
#include <memory>

namespace planora {

class TGImage : public TGeoObj, public IPicture {
    PLANORA_CLASS(TGImage, TGeoObj)

public:
    // Caps on picture data from outside: pixels of one picture, characters of a data text.
    static constexpr qint64 MaxPixels = 64LL * 1000 * 1000;
    static constexpr qsizetype MaxDataChars = 512LL * 1024 * 1024;
    // Decoded bytes (4 a pixel) that the pictures of one drawing hold together: two pictures at the
    // pixel cap, or dozens of photographs at screen size. A picture beyond it keeps its data and is
    // shown as a picture that could not be read.
    static constexpr qint64 MaxDrawingPictureBytes = 512LL * 1024 * 1024;

    // A named picture; with a file name, the file is loaded and centred on the visible window
    // (LoadError() tells why it was not).
    void Init(TGeoObjListe* iObjList, const QString& FileName);
    // A copy of BMP in the world rectangle (iX1, iY1) - (iX2, iY2), shown; no name.
    void InitFromBMP(TGeoObjListe* iObjList, const QImage& BMP, double iX1, double iY1, double iX2, double iY2);
    ~TGImage() override;

    [[nodiscard]] bool ReadIsLocked() const override { return IsLocked; }
    void WriteIsLocked(bool on) override { IsLocked = on; }
    [[nodiscard]] virtual bool ReadHasPic() const;
    [[nodiscard]] bool HasPic() const { return ReadHasPic(); }
    // Left-top, right-top, right-bottom world corners; false when not valid.
    virtual bool GetVertices(std::array<TFloatPoint, 3>& corners) const;
    [[nodiscard]] const TRect& PicRect() const noexcept { return FPicRect; }
    [[nodiscard]] const QImage* Picture() const { return Pic.get(); }
    // Why the picture file could not be loaded (German); empty after a good load.
    [[nodiscard]] const QString& LoadError() const noexcept { return m_loadError; }
    // The data text of the file could not be decoded: the picture is empty and keeps the text.
    [[nodiscard]] bool PictureDamaged() const noexcept { return !m_keptData.isEmpty(); }

    // The picture's PNG as text: the bytes of a PNG as it came in (file or drawing), else its
    // bitmap encoded once when it came in; empty without a picture.
    [[nodiscard]] QString EncodePicData() const;
    [[nodiscard]] const QByteArray& PngBytes() const noexcept { return m_png; }
    // Decodes a data text into the bitmap under the caps and the drawing's bound; false (no
    // picture) when it fails.
    bool DecodePicData(const QString& text);
    // Bytes of the decoded pictures that the pictures of list hold.
    [[nodiscard]] static qint64 DecodedPictureBytes(const TGeoObjListe& list);

    // 10000 outside, 0 inside (or anywhere on a locked picture), the negative border code else.
    int ClassifyMousePos(TPoint p);

    bool IsCompatibleWith(int ClassGroupId) const override;
    bool HasSameDataAs(const TGeoObj* GO) const override { return false; }
    double Dist(double xm, double ym) override;
    bool IsNearMouse() override;
    int GetMatchingCursor(TPoint mpt) const override;
    void FillDragList(TObjPtrList& List) override;
    void UpdateParams() override;
    void UpdateScreenCoords() override;
    void PrepareDrawing(bool Own) override;
    void DrawIt() override;
    void EraseIt() override;
    void UpdateAndRedraw() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    QString GetDefaultName() override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void AfterLoading(bool FromXML) override;

    double X2 = 0.0;
    double Y2 = 0.0;
    bool IsLocked = true;

protected:
    void SetDefaultLook();
    // The picture element without the data child (mapped pictures add to its position).
    pugi::xml_node CreatePictureNode(pugi::xml_node& ListNode) const;
    void ReadPosition(const pugi::xml_node& DE);
    [[nodiscard]] TPoint ScreenOf(double x, double y) const;

    std::unique_ptr<QImage> Pic;
    TRect FPicRect;

private:
    void LoadFile(const QString& FileName);
    // A drawing being read decodes its pictures once all are read, in list order, as long as
    // they fit in the bound together (one pass over the drawing).
    static void DecodeReadPictures(TGeoObjListe& list);
    // Decodes the data text read for this picture within bytesLeft, or keeps it as data.
    void DecodeReadData(qint64 bytesLeft);
    bool DecodePicData(const QString& text, qint64 bytesLeft);
    QString m_readData;   // read, not yet decoded
    [[nodiscard]] const QImage& ShownBitmap(bool lightened);
    QImage m_shown;   // the bitmap at the size of the screen rectangle
    const QImage* m_shownFrom = nullptr;
    qint64 m_shownKey = 0;
    bool m_shownLightened = false;
    void ResizeBy(int code);
    int m_dragCode = 0;   // the border code taken at mouse-down, kept for the whole drag
    QString m_loadError;
    QString m_keptData;
    QByteArray m_png;   // what the file stores for the picture
};

class TGMappedImage : public TGImage {
    PLANORA_CLASS(TGMappedImage, TGImage)

public:
    // Child of the picture iPImage and the mapping iTransf.
    void Init(TGeoObjListe* iObjList, TGeoObj* iPImage, TGeoObj* iTransf, bool iisVisible);

    [[nodiscard]] bool ReadHasPic() const override { return false; }
    bool GetVertices(std::array<TFloatPoint, 3>& corners) const override;
    // The picture whose bitmap this one shows: the first parent, followed through mapped pictures;
    // null at a missing parent or a cycle.
    [[nodiscard]] const TGImage* SourcePicture() const;

    bool IsCompatibleWith(int ClassGroupId) const override;
    double Dist(double xm, double ym) override;
    bool IsNearMouse() override;
    int GetMatchingCursor(TPoint) const override { return 0; }
    void FillDragList(TObjPtrList& List) override { TGeoObj::FillDragList(List); }
    void UpdateParams() override;
    void UpdateScreenCoords() override;
    void DrawIt() override;
    void EraseIt() override;
    void UpdateAndRedraw() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;

    double X1 = 0.0;
    double Y1 = 0.0;
    std::array<TPoint, 3> scrpt{};   // images of left-top, right-top, left-bottom
    std::array<TPoint, 4> para{};    // left-top, right-top, right-bottom, left-bottom
    QPolygon AreaHnd;                // the parallelogram, winding fill

protected:
    void MappedScreenForm();
    // The bitmap drawn into the parallelogram (the source picture's, the set square's own).
    [[nodiscard]] virtual const QImage* Bitmap() const;
};

class TGSetsquare : public TGMappedImage {
    PLANORA_CLASS(TGSetsquare, TGMappedImage)

public:
    static constexpr double SetsquareHalfLength = 8.1;
    // A stored half length outside (0, MaxHalfLength] or not finite reads as the standard one.
    static constexpr double MaxHalfLength = 100.0;
    // A buffer of more pixels than this holds only the square around the device.
    static constexpr qint64 MaxBufferPixels = qint64(2048) * 2048;

    void Init(TGeoObjListe* iObjList, bool iisVisible);
    void AfterLoading(bool FromXML) override;
    void Rescale() override;

    bool IsCompatibleWith(int ClassGroupId) const override;
    double Dist(double xm, double ym) override;
    bool IsNearMouse() override;
    void UpdateParams() override;
    void UpdateScreenCoords() override;
    void DrawIt() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override { return QString(); }
    QString GetDefaultName() override { return QString(); }
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;

    // The buffer as last rendered (for tests and the benchmark): its size and how often it was made.
    [[nodiscard]] const QImage& Buffer() const noexcept { return BufBMP; }
    [[nodiscard]] int RenderCount() const noexcept { return m_renders; }
    // Pixels of the full buffer for the present scale (before clipping to the window).
    [[nodiscard]] QSize FullBufferSize() const;

    double halflen = SetsquareHalfLength;
    double X0 = 0.0;
    double Y0 = 0.0;
    int sx0 = 0;
    int sy0 = 0;
    bool Rotating = true;
    QPolygon MouseHnd;

    // The 952 x 476 one-bit picture of the set square (ruler over 16.2 cm, zero in the middle of
    // the long side, protractor).
    static constexpr int PictureWidth = 952;
    static constexpr int PictureHeight = 476;
    [[nodiscard]] static const QImage& SetsquarePicture();

protected:
    [[nodiscard]] const QImage* Bitmap() const override { return &SetsquarePicture(); }

private:
    void Corners();
    void Render();
    [[nodiscard]] TRect FullScreenRect() const;
    [[nodiscard]] bool BufferCoversDevice() const;
    bool InTriangle(double xm, double ym) const;
    QImage BufBMP;            // the turned set square, transparent where it is white
    TPoint m_bufOffset;       // the buffer's left-top relative to (sx0, sy0)
    std::array<TPoint, 3> m_renderedFor{};   // scrpt relative to (sx0, sy0) at the last render
    int m_renders = 0;
};

// The note for the user after loading when pictures of the drawing could not be decoded (they are
// shown as their frames and keep their data); empty when every picture is whole.
[[nodiscard]] QString DamagedPicturesMessage(const TGeoObjListe& list);

class TGOrigin;
// The legacy background picture of the origin becomes a picture object at list position 5 (right
// behind the coordinate system); the origin's bitmap is freed. Nothing without a bitmap.
void ExportBackPic2GeoList(TGOrigin& origin);

// Registers the picture classes and the picture file formats' filter texts.
void RegisterPictureClasses();
// The filter texts of the picture formats the program names ("JPEG-Grafikdatei", ...).
[[nodiscard]] QString PictureFormatDescription(const QString& extension);

} // namespace planora
