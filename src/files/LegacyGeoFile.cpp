#include "files/LegacyGeoFile.h"

#include "constructions/GDoubleIntersection.h"
#include "constructions/GImage.h"
#include "constructions/GLocLine.h"
#include "constructions/GPolygon.h"
#include "constructions/OldMappedConversion.h"
#include "figures/GArea.h"
#include "figures/CoordSys.h"
#include "files/FileIO.h"
#include "files/LegacyConversions.h"
#include "model/GNumber.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GPoint.h"
#include "support/LegacyRecords.h"
#include "math/TermTree.h"
#include "model/LegacyObjRecords.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace planora {

namespace {

// Headers compare as whole texts, ordinal and case-sensitive.
bool Below(const QString& head, const char* other) { return head.compare(QLatin1String(other)) < 0; }

// Every conversion relies on the coordinate system at the list's start.
void CheckCoordinateSystem(const TGeoObjListe& D)
{
    static const char* const kinds[5] = {"TGOrigin", "TGAxis", "TGAxis", "TGaugePoint", "TGaugePoint"};
    if (D.Count() < 5)
        ThrowStreamError(steBadValue);
    for (int i = 0; i < 5; ++i)
        if (!D.Items(i)->IsKindOf(kinds[i]))
            ThrowStreamError(steBadValue);
}

// A polygon of an old drawing was filled by its own shape value; now an area object does that,
// right behind its polygon. The new areas are appended and the list put in order once, instead of
// shifting it for every area; an area equal to one there already merges into it.
void MakePolygonAreas(TGeoObjListe& D)
{
    const int count = D.Count();
    const bool appendable = D.LastValidObjIndex == count - 1;
    TListPlaces places;
    for (int i = count - 1; i >= 0; --i) {
        TGeoObj* P = D.Items(i);
        if (!P->IsA<TGPolygon>() || P->MyShape() == 0)
            continue;
        auto area = NewGeoObj<TGArea>(&D, P, P->IsVisible(), P->IsReversed(), P->MyColour(), int(P->MyBrushStyle()));
        area->WriteMyShape(P->MyShape());
        area->SetMyBrushStyle(P->MyBrushStyle());
        area->WriteMyColour(P->MyColour());
        int code = 0;
        if (!appendable || D.FindEqualObject(area.get()) != nullptr) {
            D.InsertObject(std::move(area), code, appendable ? -1 : i + 1);
            continue;
        }
        TGeoObj* A = D.AppendLoaded(std::move(area));
        A->Redraw();
        places[P] = {P, A};
    }
    if (places.empty())
        return;
    PlaceInOrder(D, places);
    D.IsDirty = true;
}

// Drawings before version 2.5 stored screen positions and one object for polygon and fill.
void ConvertBelow25(TGeoObjListe& D)
{
    D.SortObjects();
    D.VirtualizeCoords();
    MakePolygonAreas(D);
    D.KillLocLineDoubles();
}

// The older perpendicular gives way to the perpendicular, in its place in the list.
void ReplaceOldPerpendiculars(TGeoObjListe& D)
{
    std::vector<TGeoObj*> old;
    for (int i = 0; i < D.Count(); ++i)
        if (D.Items(i)->IsExactly<TGLot>() && D.Items(i)->Parent.Count() >= 2)
            old.push_back(D.Items(i));
    if (old.empty())
        return;
    for (TGeoObj* lot : old) {
        auto fresh = std::make_unique<TGSenkr>();
        fresh->InitFrom(static_cast<TGLot*>(lot));
        TGeoObj* made = D.AppendLoaded(std::move(fresh));
        D.SwapObjects(D.IndexOf(made), D.IndexOf(lot));
        lot->PatchStatus(lot->Status() & ~gsShowBits);   // freed unseen: the view is drawn after reading
    }
    D.FreeObjects(old);
    D.LastValidObjIndex = D.Count() - 1;
    D.UpdateAllLongLines();
}

// Old drawings may hold objects of their own named as the unit points are named now, or several
// objects of one name: the unit points keep theirs, the first other object of a name keeps it, and
// each later one keeps its place and gets a free name of its kind, so that a lookup by name finds
// one object.
void GiveRepeatedNamesFreeOnes(TGeoObjListe& D)
{
    QSet<QString> taken;
    for (int i = 0; i < D.Count(); ++i)
        if (D.Items(i)->IsA<TGaugePoint>())
            taken.insert(D.Items(i)->Name());
    std::vector<TGeoObj*> repeated;
    for (int i = 0; i < D.Count(); ++i) {
        TGeoObj* GO = D.Items(i);
        const QString name = GO->Name();
        if (GO->IsA<TGaugePoint>() || name.isEmpty())
            continue;
        if (taken.contains(name))
            repeated.push_back(GO);
        else
            taken.insert(name);
    }
    for (TGeoObj* GO : repeated)
        GO->PatchName(GO->GetDefaultName());
}

// The last steps for a drawing read whole: old perpendiculars and old mapped objects in their
// present form, plain points wait for their parents, loci take their parents afresh, stable
// intersections find their third parent, names that are taken are replaced; then construction
// order.
void FinalConversions(TGeoObjListe& D)
{
    ReplaceOldPerpendiculars(D);
    ConvertDoublePoints(D);
    for (int i = 0; i < D.Count(); ++i) {
        TGeoObj* GO = D.Items(i);
        if (GO->IsExactly<TGPoint>())
            static_cast<TGPoint*>(GO)->SetIsWaiting(!GO->Parent.IsEmpty());
        else if (GO->IsA<TGLocLine>())
            static_cast<TGLocLine*>(GO)->ResetParentList();
        else if (GO->IsA<TGDoubleIntersection>())
            static_cast<TGDoubleIntersection*>(GO)->CheckParent3(false);
    }
    ConvertOldMappedObjects(D);
    GiveRepeatedNamesFreeOnes(D);
    D.SortObjects();
}

// A term stored behind an old drawing becomes a term object showing it, when it compiled then.
void AddStoredTerm(TGeoObjListe& D, const TTBaum& term, const QString& comment)
{
    if (!term.is_okay())
        return;
    int code = 0;
    D.InsertObject(NewGeoObj<TGTermObj>(&D, term.source_str, comment, true, true), code);
}

void SetDefaultUnits(TGeoObjListe& D)
{
    const GlobalSettings& set = Settings();
    D.LengthUnit = set.DefLengthUnit;
    D.AreaUnit = set.DefAreaUnit;
    D.AngleUnit = set.DefAngleUnit;
}

// The read drawing replaces the caller's one only when reading and every conversion went
// through, so that a damaged file leaves the editor with the drawing it had.
void Hand(std::unique_ptr<TGeoObjListe>& read, std::unique_ptr<TGeoObjListe>& Drawing)
{
    if (Drawing)
        read->TakeCanvasFrom(*Drawing);
    Drawing = std::move(read);
}

int LoadGeneration1(TLegacyReader& S, const QString& head, std::unique_ptr<TGeoObjListe>& Drawing)
{
    try {
        int tag = ReadStreamSmallInt(S);
        if (tag == 147) {
            (void)TStiftListe::Load(S);
            tag = ReadStreamSmallInt(S);
        }
        if (tag == 148) {
            (void)TPinselListe::Load(S);
            tag = ReadStreamSmallInt(S);
        }
        if (tag != 149)
            return lgBadFile;
        TGeoObjListe* old = Drawing.get();
        int dropped = 0;
        std::unique_ptr<TGeoObjListe> D =
            TGeoObjListe::Load(S, old ? old->HostWinHandle : nullptr, old ? old->ActCanvas() : nullptr,
                               old ? old->WindowRect() : TRect(), &dropped);
        TGeoObjListe& N = *D;
        CheckCoordinateSystem(N);
        dropped += DropBrokenDoublePoints(N);
        if (!Below(head, "TARVIK 1.4"))
            (void)S.ReadDouble();   // the writer's screen scale, not used
        // Old double points get their third parent, the common point of their two curves, and
        // their second points become that point.
        if (Below(head, "TARVIK 1.3")) {
            for (int i = 0; i < N.Count(); ++i)
                if (N.Items(i)->IsExactly<TGDoublePt>())
                    static_cast<TGDoublePt*>(N.Items(i))->CheckParent3();
            ReplaceSecondPointsByCommonPoints(N);
        } else if (Below(head, "TARVIK 1.4")) {
            CompleteMeasurementTerms(N);
        }
        for (int i = 0; i < N.Count(); ++i)
            N.Items(i)->UpdateV1xObjects();
        N.BackgroundColor = clWhite;
        ConvertBelow25(N);
        for (int k = 0; k < 2 && !S.AtEnd(); ++k) {
            TTBaum term(&N.Terms(), Deg);
            ReadRawTermRecord(S, term, &N);
            AddStoredTerm(N, term, QString());
        }
        SetDefaultUnits(N);
        const bool linksOkay = N.LinksOkay() && dropped == 0;
        FinalConversions(N);
        Hand(D, Drawing);
        return linksOkay ? lgOkay : lgLinksRepaired;
    } catch (const std::exception&) {
        return lgBadFile;
    }
}

// The optional groups behind the screen scale.
void ReadTrailer32(TValueReader& R, TGeoObjListe& D)
{
    SetDefaultUnits(D);
    D.DragStrategy = DefDragStrategy;
    TLegacyReader& S = R.Stream();
    if (!S.AtEnd()) {
        D.LengthUnit = R.ReadString();
        D.AngleUnit = R.ReadString();
    }
    if (!S.AtEnd())
        D.DragStrategy = R.ReadInteger();
    if (!S.AtEnd())
        D.CmdString = R.ReadString();
    for (int i = 0; i < D.Count(); ++i)
        if (TGeoObj* GO = D.Items(i); GO->IsA<TGNumber>())
            static_cast<TGNumber*>(GO)->ReDimData();
}

int LoadGeneration2(TLegacyReader& S, const QString& head, std::unique_ptr<TGeoObjListe>& Drawing)
{
    try {
        TValueReader R(S);
        int owner = R.ReadInteger();
        QString text;
        if (owner != 0) {
            owner = int(std::uint32_t(owner) ^ SignCodeMask);
            text = R.ReadString();
        }
        TGeoObjListe* old = Drawing.get();
        int dropped = 0;
        std::unique_ptr<TGeoObjListe> D =
            TGeoObjListe::Load32(R, old ? old->HostWinHandle : nullptr, old ? old->ActCanvas() : nullptr,
                                 old ? old->WindowRect() : TRect(), &dropped);
        TGeoObjListe& N = *D;
        CheckCoordinateSystem(N);
        dropped += DropBrokenDoublePoints(N);
        if (owner > 0) {
            N.CRNr = owner;
            N.CRText = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        } else {
            N.CRNr = 0;
            N.CRText.clear();
        }
        const double s = R.ReadFloat();
        if (std::isfinite(s) && std::abs(s) > 1e-12)
            Settings().LegacyScreenScale = std::round(Settings().PixPerCmX / s * 1000.0) / 1000.0;
        // Drawings before 2.4 carry comment and term pairs here; their units and drag strategy
        // are the defaults.
        if (Below(head, "TARVIK 2.4")) {
            for (int k = 0; k < 2 && !S.AtEnd(); ++k) {
                const QString comment = R.ReadString();
                TTBaum term(&N.Terms(), Deg);
                ReadTermRecord32(R, term, &N);
                AddStoredTerm(N, term, comment);
            }
            SetDefaultUnits(N);
            N.DragStrategy = DefDragStrategy;
        } else {
            ReadTrailer32(R, N);
        }
        if (Below(head, "TARVIK 2.5"))
            ConvertBelow25(N);
        if (N.Items(0)->IsA<TGOrigin>())
            ExportBackPic2GeoList(*static_cast<TGOrigin*>(N.Items(0)));
        FinalConversions(N);
        Hand(D, Drawing);
        return dropped == 0 ? lgOkay : lgLinksRepaired;
    } catch (const EStreamError&) {
        return lgStreamError;
    } catch (const std::exception&) {
        return lgOtherError;
    }
}

} // namespace

int LoadLegacyGeoData(const QByteArray& data, std::unique_ptr<TGeoObjListe>& Drawing)
{
    Settings().LegacyScreenScale = 1.0;
    TLegacyReader S(data);
    QString head;
    try {
        ReadStreamStr(S, 10, head);
    } catch (const EStreamError&) {
        return lgBadFile;
    }
    if (!IsKnownFileHeader(head))
        return lgBadFile;
    Settings().DrawingProgVersion = head.mid(7, 3);
    return Below(head, "TARVIK 2.0") ? LoadGeneration1(S, head, Drawing) : LoadGeneration2(S, head, Drawing);
}

int LoadLegacyGeoFile(const QString& FileName, std::unique_ptr<TGeoObjListe>& Drawing)
{
    Settings().LegacyScreenScale = 1.0;
    QByteArray data;
    if (ReadRegularFile(FileName, kMaxInflatedSize, data) != FileRead::Ok)
        return lgNoFile;
    return LoadLegacyGeoData(data, Drawing);
}

} // namespace planora
