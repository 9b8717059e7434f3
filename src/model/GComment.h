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
    bool IsCompatibleWith(int ClassGroupId) const override;
    void WriteHTMLText(const QString& Value) override;
    void RenderToBitmaps() override;
    void UpdateParams() override;
    QString GetInfo() const override;

    [[nodiscard]] bool IsDynamic() const;
    [[nodiscard]] QString GetVisibleText(int count) const;
    [[nodiscard]] int GetLinkTagFromWinPos(TPoint wpos) const;
    [[nodiscard]] QString GetLinkAddressFromTag(int ltag) const;
    void Expand();
    void Collapse();

    int paraVisNum = 0;
    int paraCount = 0;
};

} // namespace planora
