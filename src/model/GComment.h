#pragma once
// TGComment: a text box. Free (it keeps its screen place while the view changes) or bound to an
// object (it follows it at the stored offset). Its text may hold links, and horizontal rules divide
// it into paragraphs that are shown step by step behind a marker (link tags 1000 and 1001).
// Link addresses come from files: open them only through OpenLink (LinkPolicy.h).
#include "model/GTextObj.h"

namespace planora {

inline constexpr int LinkTagExpand = 1000;
inline constexpr int LinkTagCollapse = 1001;

class TGComment : public TGTextObj {
    PLANORA_CLASS(TGComment, TGTextObj)

public:
    using TGTextObj::Init;
    // iColor indexes StdColours; an index outside the table gives black.
    void Init(TGeoObjListe* iObjList, int iColor, TPoint iOrg);

    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void Rescale() override;
    void VirtualizeCoords() override;
    void DrawForOutput() override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void AfterLoading(bool FromXML) override;
    // The oldest generation stores the screen position, the size and the RTF text; both
    // generations give the box the colour black.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    void BecomesChildOf(TGeoObj* GO) override;
    void Stops2BeChildOf(TGeoObj* GO) override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    int GetMatchingCursor(TPoint mpt) const override;
    void WriteHTMLText(const QString& Value) override;
    void RenderToBitmaps() override;
    void UpdateParams() override;
    QString GetInfo() const override;
    // The edit's size becomes the area the text is laid out in.
    void GetDataFrom(const QString& editHtml, TPoint editSize) override;

    // Moves the box to the screen point newPos; a bound box's owner keeps the new offset.
    void SetNewAbsolutePos(TPoint newPos);

    [[nodiscard]] bool IsDynamic() const;
    [[nodiscard]] QString GetVisibleText(int count) const;
    [[nodiscard]] int GetLinkTagFromWinPos(TPoint wpos) const;
    // Where the marker of a divided box stands in the window (empty for an undivided box).
    [[nodiscard]] TRect MarkerRect() const;
    [[nodiscard]] QString GetLinkAddressFromTag(int ltag) const;
    void Expand();
    void Collapse();

    int paraVisNum = 0;
    int paraCount = 0;

private:
    // Counts the paragraphs of Value (which may complete its last rule), stores the text and
    // keeps the number of shown paragraphs in range.
    void SetParagraphText(const QString& Value);
    // Renders the shown paragraphs with the marker of a divided box.
    void RenderDivided();
};

} // namespace planora
