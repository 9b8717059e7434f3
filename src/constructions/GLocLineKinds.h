#pragma once
// Two kinds of locus line that keep the locus's samples, screen form and status word:
// TGMappedLocLine, the image of a locus under a mapping, recomputed sample by sample; and
// TGEnvelopLine, the envelope of a generator straight line, whose samples are the points where the
// line touches the envelope (the line intersected with its neighbours at slightly smaller and larger
// driver parameters). An envelope keeps the family of generator lines it met and can show the
// family, the curve, or both.
#include "constructions/GLocLine.h"

namespace planora {

class TGMappedLocLine : public TGLocLine {
    PLANORA_CLASS(TGMappedLocLine, TGLocLine)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iPLL, TGeoObj* iMO);

    [[nodiscard]] TGLocLine* Locus() const;
    [[nodiscard]] TGTransformation* Mapping() const;

    bool HasSameDataAs(const TGeoObj*) const override { return false; }
    void UpdateParams() override;
    void AutoUpdate() override { UpdateParams(); }
    void ComputeDynamicLocus() override {}
    void Invalidate() override { TGCurve::Invalidate(); }
    void Revalidate() override { TGCurve::Revalidate(); }
    void AfterLoading(bool FromXML) override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    QString GetInfo() const override;
};

// The parameter step between the three generator lines of one envelope point. A constant: the
// distance tolerance is far too small (and not read at all in some hosts) for a stable crossing.
inline constexpr double EnvelopeParamStep = 1e-4;

class TGEnvelopLine : public TGLocLine {
    PLANORA_CLASS(TGEnvelopLine, TGLocLine)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* GeneratorLn);

    [[nodiscard]] bool ReadShowLines() const { return HasOption(olsShowLines); }
    [[nodiscard]] bool ReadShowCurve() const { return HasOption(olsShowCurve); }
    // Only an envelope past its set-up has option bits: a status below 0 is kept.
    void WriteShowLines(bool on);
    void WriteShowCurve(bool on);
    [[nodiscard]] const TVector3List& Lines() const noexcept { return lines; }

    // The envelope point at driver parameter Z (tag from the window, invalid without crossing);
    // L2 receives the generator line at Z when there is one.
    TVector3 EnvelopePoint(double Z, TVector3* L2 = nullptr);

    bool ReadIsVisible() const override;
    QString GetDefaultName() override;
    void ComputeDynamicLocus() override;
    void DrawIt() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    void AfterLoading(bool FromXML) override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;

protected:
    TVector3 Sample(double Z) override { return EnvelopePoint(Z); }
    TVector3 StartSample(double Z) override;
    bool PositionAt(double Z, double& px, double& py) override;
    TVector3List* ShownLines() override { return &lines; }

private:
    // Static recording: the envelope point at the driver's parameter and its family line.
    void RecordSample() override;
    // The generator's Hesse form with the driver at Z; false when there is none.
    bool LineAt(double Z, TVector3& line);
    void SetOption(int bit, bool on);

    TVector3List lines;
};

void RegisterLocusKindClasses();

} // namespace planora
