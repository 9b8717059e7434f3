#pragma once
// TGName: the label that shows an object's name (and data) next to it. It is always the first
// child of its owner, which places it at its own position plus the label offset (rConst, sConst)
// and stores a new offset when the label is dragged.
#include "model/GTextObj.h"

namespace planora {

class TGName : public TGTextObj {
    PLANORA_CLASS(TGName, TGTextObj)

public:
    using TGTextObj::Init;
    void Init(TGeoObjListe* iObjList, TGeoObj* iGO, double irConst, double isConst);
    ~TGName() override;

    bool ReadIsVisible() const override;
    void WriteShowsAlways(bool Value) override;
    void WriteIsGrouped(bool Value) override;
    QString GetDefaultName() override;
    void VirtualizeCoords() override;
    void DrawIt() override;
    void DrawForOutput() override;
    void Invalidate() override;
    void Revalidate() override;
    void RebuildPointers() override;
    void BecomesChildOf(TGeoObj* GO) override;
    void AddToGroup(int GroupMask) override;
    void UpdateParams() override;
    void UpdateScreenCoords() override;
    void InitMoving(int xm, int ym) override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    // The text the label shows (its owner's formatted name), else its own name formatted.
    QString GetFormattedName() const override;
    void AfterLoading(bool FromXML) override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    // What the label shows on the screen: the text, the owner's data text, or both.
    [[nodiscard]] QString ShownText() const;

    // The outer size of the name dialog's edit; the size every label text is laid out in is its
    // text area, set by the dialog (NameRenderSize).
    static constexpr TPoint NameEditSize{210, 70};
    [[nodiscard]] static TPoint NameRenderSize();

    TRect ExportRect;

protected:
    // A label of a fixed area is rendered when it is first drawn or its rectangle is needed:
    // loading or building a drawing with many labels does not wait for all their bitmaps.
    [[nodiscard]] bool MayPutOffRendering() const override;

private:
    // Whether the owner shows its data text in the label.
    [[nodiscard]] bool OwnerShowsData() const;
};

// Installs TGName as the label every object makes for itself and registers the classes of the
// drawing's texts (labels and text boxes) for the file readers.
void RegisterNameLabels();

} // namespace planora
