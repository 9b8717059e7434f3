#pragma once
// TGVergingLine: the insertion construction. The infinite line through a point P that cuts a
// segment of given length (a term) out of two straight lines L1 and L2. Of the up to four
// solutions it keeps the one whose intercept ends lie nearest to its previous ones, so that it
// moves continuously while its parents are dragged. X1, Y1, X2, Y2 are the intercept's ends.
#include "model/OwnedTerm.h"
#include "primitives/GLongLine.h"

#include <array>

namespace planora {

// One solution: A on the line farther from P, B on the nearer one.
struct TVergingCandidate {
    TFloatPoint A;
    TFloatPoint B;
};

// Every line through P whose intercept between the lines L1 (a1, a2) and L2 (b1, b2) has
// length len, as intercept end pairs in the order the solvers give them (at most four).
// DistEps decides whether P lies on one of the lines.
[[nodiscard]] std::vector<TVergingCandidate> VergingCandidates(TFloatPoint P, TFloatPoint a1, TFloatPoint a2,
                                                               TFloatPoint b1, TFloatPoint b2, double len,
                                                               double DistEps);

class TGVergingLine : public TGLongLine, public ITermOwner {
    PLANORA_CLASS(TGVergingLine, TGLongLine)

public:
    // Parents P, L1, L2, then the objects the length term names. A length text that does not
    // compile leaves the line not valid and returns false (the term dialog hands over only
    // texts that compile, so this is a caller's fault, reported, never fatal).
    bool Init(TGeoObjListe* iObjList, const QString& iLenStr, TGeoObj* iP, TGeoObj* iL1, TGeoObj* iL2,
              bool iis_visible);

    [[nodiscard]] OwnedTerm& Length() noexcept { return FLength; }
    [[nodiscard]] TPoint ScreenA() const noexcept { return {scrax, scray}; }
    [[nodiscard]] TPoint ScreenB() const noexcept { return {scrbx, scrby}; }

    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateScreenCoords() override;
    void DrawIt() override;
    void EraseIt() override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    // An element without the "term" child throws (the drawing's reader drops the object).
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    // Parameter 0 at (X1, Y1), 1 at (X2, Y2).
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    void RebuildTermStrings() override;
    bool HasBuggyTerm() const override;
    // The insertion has no Intergeo constraint (the long line's would claim a line through P and L1).
    pugi::xml_node CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode, const QStringList& ObjNames) const override;

    int OwnedTermCount() const override { return 1; }
    OwnedTerm* GetOwnedTerm(int i) override { return i == 0 ? &FLength : nullptr; }

    int scrax = 0, scray = 0;
    int scrbx = 0, scrby = 0;

    // The piece cut out has length 0 (the line runs through the meeting point of the lines): its
    // ends are that point, so X2, Y2 stand one unit farther along the line, to give the line its
    // direction, and every parameter gives the meeting point.
    [[nodiscard]] bool InterceptIsAPoint() const noexcept { return m_pointIntercept; }

private:
    // mutable: asking whether the term is buggy compiles a term read but not yet compiled.
    mutable OwnedTerm FLength{*this};
    bool m_pointIntercept = false;
    void PaintIntercept(bool Own);
};

// Registers TGVergingLine with the class registry and its texts (start-up, once).
void RegisterVergingLineClass();

} // namespace planora
