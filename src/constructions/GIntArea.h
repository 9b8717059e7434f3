#pragma once
// TGIntArea: the area between a function graph F1 and the x-axis (or a second graph F2) between
// the x-coordinates of two points A and B; its value is the signed integral. TGRiemannArea: the
// lower or upper Riemann sum of F1 over [xA, xB] with a count of equal sub-intervals given by a
// term, drawn as a staircase. A lower and an upper sum with the same data are siblings; the upper
// one stands first so that the lower one is drawn over it.
#include "constructions/GFunktion.h"
#include "figures/GArea.h"
#include "model/OwnedTerm.h"

#include <vector>

namespace planora {

// Screen points of a region made from world points are kept this far outside the window.
inline constexpr int AreaClipMargin = 16;

class TGIntArea : public TGArea {
    PLANORA_CLASS(TGIntArea, TGArea)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iF1, TGeoObj* iF2, TGeoObj* iA, TGeoObj* iB);

    [[nodiscard]] double Integral() const noexcept { return FIntVal; }
    [[nodiscard]] bool IsDoubleBordered() const noexcept { return DoubleBordered; }
    [[nodiscard]] TGFunktion* F1() const;
    [[nodiscard]] TGFunktion* F2() const;
    // The region from the screen form; false when none could be made.
    virtual bool BuildRegion();

    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateScreenCoords() override;
    void PrepareDrawing(bool Own) override;
    void DrawIt() override;
    void EraseIt() override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    void SaveState() override;
    void RestoreState() override;
    // The value and region of the screen's view kept through an output (as SaveState keeps them).
    void KeepScreenView() override;
    [[nodiscard]] bool TakeBackScreenView() override;
    double GetValue(int selector) const override;
    QString GetInfo() const override;
    void DrawBorders() override;
    bool IsCompatibleWith(int ClassGroupId) const override;

protected:
    // The screen point of a world point, kept within the window and its margin.
    [[nodiscard]] TPoint ClippedScreenPoint(double x, double y) const;
    // False when the polygon has too few points to make a region; a flat one makes an empty region.
    bool SetRegionFrom(const std::vector<TPoint>& polygon);

    double FxA = 0, y1A = 0, y2A = 0;
    double FxB = 0, y1B = 0, y2B = 0;
    double FIntVal = 0;
    int sxli = 0, sxre = 0;
    int sylio = 0, syreo = 0;
    int syliu = 0, syreu = 0;
    bool DoubleBordered = false;

private:
    bool m_viewKept = false;
    double m_keptX = 0, m_keptY = 0;   // the label's place, which SaveState leaves out
};

class TGRiemannArea : public TGIntArea, public ITermOwner {
    PLANORA_CLASS(TGRiemannArea, TGIntArea)

public:
    static constexpr int LowerSum = 0;
    static constexpr int UpperSum = 1;

    void Init(TGeoObjListe* iObjList, TGeoObj* iF1, TGeoObj* iA, TGeoObj* iB, int iRType, const QString& iIntCount);

    // Compiles nt as the count term; not valid when it does not compile or evaluate.
    void SetNewIntCountTerm(const QString& nt);
    [[nodiscard]] int RiemannType() const noexcept { return FRType; }
    void WriteRiemannType(int value);
    [[nodiscard]] int Intervals() const noexcept { return FIntCount; }
    [[nodiscard]] QString IntervalStr() const;
    [[nodiscard]] OwnedTerm& CountTerm() noexcept { return FIntCTerm; }
    bool HasSibling(TGeoObj*& GO) const;
    void SortSiblings();
    [[nodiscard]] const std::vector<TPoint>& StairPolygon() const noexcept { return IntPtList; }

    bool BuildRegion() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateScreenCoords() override;
    void UpdateParams() override;
    void AfterLoading(bool FromXML) override;
    void SaveState() override;
    void RestoreState() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    void DrawBorders() override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;

    int OwnedTermCount() const override { return 1; }
    OwnedTerm* GetOwnedTerm(int i) override { return i == 0 ? &FIntCTerm : nullptr; }

private:
    // The count from the term's value, clamped as a double before it becomes an integer; false
    // for a value that is not finite.
    bool SetIntCountFrom(double value);
    void SetIntCount(int n);

    int FRType = LowerSum;
    int FIntCount = 1;
    OwnedTerm FIntCTerm{*this, 3};   // A, B and F1 are the construction
    std::vector<TFloatPoint> Points;
    std::vector<TPoint> IntPtList;
};

void RegisterAreaClasses();

} // namespace planora
