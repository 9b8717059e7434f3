#pragma once
// TGTextObj: the base of every drawing object that shows formatted text (name labels, text boxes,
// measurement texts). The text is laid out once into a bitmap in the drawing's background colour
// and drawn with pure white as the transparent colour; the bitmap is kept until the text, its
// colour, its area or the background changes. Output (print, preview, export) lays the text out as
// the screen does and draws those rows at the output's scale instead of copying the screen bitmap.
#include "model/GeoObj.h"
#include "model/LegacyObjRecords.h"
#include "support/FormatText.h"

#include <QImage>
#include <functional>
#include <memory>

namespace planora {

class TGTextObj : public TGeoObj, public TLegacyLoadable {
    PLANORA_CLASS(TGTextObj, TGeoObj)

public:
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;
    void Init(TGeoObjListe* iObjList, bool iis_visible);
    ~TGTextObj() override;

    [[nodiscard]] const QString& HTMLText() const noexcept { return FHTMLText; }
    [[nodiscard]] bool IsMoving() const { return ReadIsMoving(); }

    virtual bool ReadIsMoving() const;
    virtual void WriteIsMoving(bool Value);
    virtual void WriteHTMLText(const QString& Value);
    virtual void RenderToBitmaps();
    virtual void MoveToMouse();
    virtual void InitMoving(int xm, int ym);
    virtual void SetNewRelativPos();
    // Takes the text from a formatted-text edit: its HTML text and the size of its client area.
    virtual void GetDataFrom(const QString& editHtml, TPoint editSize);

    void WriteMyColour(TColor Value) override;
    void WriteShowsAlways(bool Value) override;
    void MoveToWinPos(TPoint P) override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void PrepareDrawing(bool Own) override;
    void DrawForOutput() override;
    void FillDragList(TObjPtrList& List) override;
    void UpdateScreenCoords() override;
    void UpdateNameCoordsIn(TGeoObj* Label) override;   // texts have no labels
    void DrawIt() override;
    void EraseIt() override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    bool IsNearMouse() override;
    double Dist(double xm, double ym) override;
    int GetMatchingCursor(TPoint mpt) const override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    bool GetNameOffset(double& r, double& s) const override;
    void SetNameOffset(double r, double s) override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void AfterLoading(bool FromXML) override;
    // Legacy records: the common record and the text part; the descendants read their own data.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    // Largest width or height of a text area that a legacy record may declare: larger values come
    // only from broken files and would make the text bitmap huge.
    static constexpr int MaxLegacyTextExtent = 8192;

protected:
    // A marked text is rendered in the mark's colour; its children keep their own mark.
    void MarkItself(bool Value) override;
    [[nodiscard]] bool PassesMarkTo(const TGeoObj& c) const override;
    // The oldest records of texts that follow an object: position, offsets from the anchor and
    // the output rectangle.
    void LoadAnchoredPlace(TLegacyReader& S);

public:
    // The rendered text; a rendering that was put off is done first.
    [[nodiscard]] const QImage& TextBitmap() const;
    // Whether the bitmap is still owed: the text is rendered when it is first drawn or its
    // rectangle is first asked for.
    [[nodiscard]] bool RenderingPutOff() const noexcept { return m_renderOwed; }
    // The text as the screen lays it out for the bitmap (null before the first rendering).
    [[nodiscard]] const TFormatText* ScreenLayout() const noexcept { return FormatText.get(); }
    // How often the text was really laid out and painted (the rest came from the cache).
    [[nodiscard]] int RenderCount() const noexcept { return m_renders; }

    TPoint RenderWin;
    int x_Offset = 0;
    int y_Offset = 0;
    double rConst = 0.0;
    double sConst = 0.0;
    TRect OutRect;
    QString OldText;   // the RTF text of a box read from the oldest files

protected:
    // The owner of a bound text (its first parent), or null.
    [[nodiscard]] TGeoObj* Owner() const { return Parent.Count() > 0 ? Parent[0] : nullptr; }
    // Lays out Html and paints it into BMPText; the cache decides whether anything is done.
    // Decorate (may be empty) changes the parsed text before it is painted; decorationKey tells the
    // cache what it adds.
    void RenderHtml(const QString& Html, const std::function<void(TFormatText&)>& Decorate = {},
                    int decorationKey = 0);
    bool MakeMasks();
    // The part of the full layout area (full) that can hold ink of the laid-out text.
    [[nodiscard]] TPoint PaintedArea(TPoint full) const;
    // Paints the laid-out text on bg into an image of the given size and crops it into BMPText.
    void PaintCropped(TPoint size, TColor bg);
    void ScreenPosFromMouse();
    // Whether this kind of text may put its rendering off until the bitmap or its size is needed.
    [[nodiscard]] virtual bool MayPutOffRendering() const { return false; }
    // Puts off the rendering RenderToBitmaps would do now; the text counts as rendered (valid)
    // from here on, as it would after rendering.
    void PutOffRendering();
    // Does the rendering that was put off, leaving the text as if it had been rendered when it
    // was put off: OutRect sized as UpdateScreenCoords (or the rendering) would have sized it
    // meanwhile, the validity as set meanwhile. Every reader of the bitmap or of OutRect's size
    // calls it first.
    void EnsureRendered();
    // Three new, empty bitmaps.
    void NewBitmaps();
    [[nodiscard]] TColor Background() const;
    // The colour the text shows in: silver while hidden, green while marked, else its own.
    [[nodiscard]] TColor ShownColour() const;
    // Recolours the bitmap to ShownColour() when it shows another colour.
    void ShowColourInBitmap();
    // The scale from the screen's pixels to the output's (1 on the screen).
    [[nodiscard]] double OutputScale() const;
    // Output drawing of a text the screen shows: html laid out as RenderHtml lays it out (the
    // screen's metrics, wrapped at RenderWin's width), drawn from (left, top) in the text's colour
    // with every position and font times the output's scale, and cut where RenderWin cuts it on the
    // screen. So each row begins with the character it begins with on the screen, at every scale.
    // With an area given, the text is laid out and cut in it in place of RenderWin.
    void PaintAsOnScreen(const QString& html, int left, int top);
    void PaintAsOnScreen(const QString& html, int left, int top, TPoint area);
    // The text split into entries at its line breaks.
    [[nodiscard]] static QStringList SplitAtBreaks(const QString& html);

    std::unique_ptr<TFormatText> FormatText;
    QString FHTMLText;
    std::unique_ptr<QImage> BMPText;
    std::unique_ptr<QImage> BMPTextOR;
    std::unique_ptr<QImage> BMPTextAND;

private:
    struct RenderKey {
        QString html;
        TColor colour = 0;
        TColor background = 0;
        TPoint area;
        int decoration = 0;
        friend bool operator==(const RenderKey&, const RenderKey&) = default;
    };
    RenderKey m_rendered;
    bool m_renderOwed = false;
    double m_owedScale = 1.0;   // the scale OutRect's owed size is taken at
    bool m_hasRendered = false;
    int m_renders = 0;
    TColor m_bitmapColour = 0;   // the colour the text in BMPText has
    QImage m_transparent;   // BMPText with pure white turned transparent: what DrawIt paints
    // BMPText as it was before hiding turned it silver as a whole (null when not hidden so), and
    // the colour it had then.
    QImage m_beforeHiding;
    TColor m_colourBeforeHiding = 0;
};

} // namespace planora
