// The two binary macro forms of older versions (the oldest 16-bit records and the component
// stream) and the replacement of their legacy intersection prototypes.
#include "constructions/Makro.h"

#include "constructions/GDoubleIntersection.h"
#include "math/TermTree.h"
#include "model/GeoObjListe.h"
#include "model/LegacyObjRecords.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "primitives/GCircle.h"
#include "primitives/GIntersection.h"
#include "primitives/GSegment.h"
#include "primitives/GTermLine.h"
#include "support/LegacyRecords.h"

#include <algorithm>

namespace planora {

namespace {

constexpr int kStepTag = 146;

// Start and bound steps store the kind of object they expect, not the recorded class.
const ClassInfo* ExpectedClassOfCode(int code)
{
    switch (code) {
    case 29: return GeoClassRegistry().Find(QStringLiteral("TGPoint"));
    case 37: return GeoClassRegistry().Find(QStringLiteral("TGShortLine"));
    case 39: return GeoClassRegistry().Find(QStringLiteral("TGLongLine"));
    case 49: return GeoClassRegistry().Find(QStringLiteral("TGCircle"));
    default: return GeoClassRegistry().Find(QStringLiteral("TGeoObj"));
    }
}

// The 8-byte value of codes 37, 38 and 42: kept only by a prototype of the class it belongs to.
void ReadStepValue(TLegacyReader& S, int code, TGeoObj& proto)
{
    const double v = S.ReadDouble();
    if (code == 37 && proto.IsExactly<TGFixLine>())
        static_cast<TGFixLine&>(proto).MyLength = v;
    else if (code == 38 && proto.IsExactly<TGDirLine>())
        static_cast<TGDirLine&>(proto).dAngle = v;
    else if (code == 42 && proto.IsExactly<TGFixCircle>())
        static_cast<TGFixCircle&>(proto).Radius = v;
}

// The term of codes 43 and 48, read into the prototype's own term when it has that class.
void ReadStepTerm(TLegacyReader& S, int code, TGeoObj& proto)
{
    TTBaum dropped(nullptr, Deg);
    TTBaum* term = &dropped;
    if (code == 43 && proto.IsExactly<TGXCircle>())
        term = &static_cast<TGXCircle&>(proto).RTerm().Term();
    else if (code == 48 && proto.IsExactly<TGXLine>())
        term = &static_cast<TGXLine&>(proto).WTerm().Term();
    ReadRawTermRecord(S, *term, nullptr);
}

// An intersection point prototype in place of a legacy one: its number and style, point index
// index, and the single parent parentNum.
std::unique_ptr<TGeoObj> IntersectPtPrototype(const TGeoObj* legacy, int index, int parentNum)
{
    std::unique_ptr<TGeoObj> P = TGeoObj::CreateBlueprintOf(TGIntersectPt::StaticClassInfo(), legacy, -1);
    GEO_ASSERT(P != nullptr, "Makro", "intersection points are not registered");
    static_cast<TGIntersectPt&>(*P).PtIndex = index;
    P->Parent.Clear();
    P->Parent.AddNum(parentNum);
    return P;
}

} // namespace

// ===================================================================== TMakroCmd

std::unique_ptr<TMakroCmd> TMakroCmd::Load(TGeoObjListe* /*iDrawing*/, TLegacyReader& S)
{
    if (ReadStreamSmallInt(S) != kStepTag)
        throw EStreamError(QStringLiteral("Makro-Kommando erwartet !"));
    const int oldNum = ReadStreamSmallInt(S);
    (void)ReadStreamSmallInt(S);
    const int cmdType = ReadStreamSmallInt(S);
    const int code = ReadStreamSmallInt(S);
    int parents[3] = {};
    for (int& p : parents)
        p = ReadStreamSmallInt(S);
    const ClassInfo* cls = cmdType > mcStart ? ClassOfLegacyTypeCode(code, GeoClassRegistry()) : ExpectedClassOfCode(code);
    if (cls == nullptr)
        throw EStreamError(QStringLiteral("class of type code %1 not registered").arg(code));
    // The stored form has no prototype number; the lookups by prototype number need the step's.
    std::unique_ptr<TGeoObj> proto = TGeoObj::CreateBlueprintOf(*cls, nullptr, oldNum);
    for (int p : parents)
        if (p != 0)
            proto->Parent.AddNum(p);
    if (code == 37 || code == 38 || code == 42)
        ReadStepValue(S, code, *proto);
    else if (code == 43 || code == 48)
        ReadStepTerm(S, code, *proto);
    // Terms take their object-number form, in which a replay reads them.
    proto->UpdateOldPrototype();
    return std::make_unique<TMakroCmd>(cmdType, std::move(proto));
}

std::unique_ptr<TMakroCmd> TMakroCmd::Load32(TGeoObjListe* iDrawing, TValueReader& R)
{
    const int oldNum = R.ReadInteger();
    const int cmdType = R.ReadInteger();
    const QString className = R.ReadString();
    TLegacyLoadable* loadable = nullptr;
    std::unique_ptr<TGeoObj> proto = CreateLegacyObject(className, loadable);
    if (!proto)
        throw EStreamError(QStringLiteral("class %1 not found").arg(className));
    loadable->Load32(R, iDrawing);
    proto->UpdateOldPrototype();
    // A prototype links nothing; its number is the step's, which the lookups by number use.
    proto->Children.Clear();
    proto->PatchGeoNum(oldNum);
    return std::make_unique<TMakroCmd>(cmdType, std::move(proto));
}

void TMakroCmd::ReplaceProtoTyp(std::unique_ptr<TGeoObj> P)
{
    if (FProtoTyp)
        FProtoTyp->FreeBluePrint();
    FProtoTyp = std::move(P);
}

// ===================================================================== TMakro

std::unique_ptr<TMakro> TMakro::Load(TGeoObjListe* iObjList, TLegacyReader& S, const QString& FileName)
{
    QString name;
    QString help;
    ReadStreamStr(S, 255, name);
    ReadStreamStr(S, 255, help);
    auto M = std::make_unique<TMakro>(iObjList, name, help);
    (void)ReadStreamSmallInt(S);
    M->MakroStatus = ReadStreamSmallInt(S);
    const int n = std::max(0, ReadStreamSmallInt(S));
    (void)ReadStreamSmallInt(S);
    (void)ReadStreamSmallInt(S);
    // A count larger than the data is not trusted: the steps end where the data end.
    for (int i = 0; i < n && !S.AtEnd(); ++i)
        M->Append(TMakroCmd::Load(iObjList, S));
    M->FilePath = FileName;
    M->NotYetSaved = false;
    M->ConvertOldObjects();
    M->CheckSteps();
    return M;
}

std::unique_ptr<TMakro> TMakro::Load32(TGeoObjListe* iObjList, TValueReader& R)
{
    const QString name = R.ReadString();
    const QString help = R.ReadString();
    auto M = std::make_unique<TMakro>(iObjList, name, help);
    M->MakroStatus = R.ReadInteger();
    R.ReadListBegin();
    while (!R.EndOfList())
        M->Append(TMakroCmd::Load32(iObjList, R));
    R.ReadListEnd();
    M->NotYetSaved = false;
    M->ConvertOldObjects();
    M->CheckSteps();
    return M;
}

int TMakro::HighestStepNum() const
{
    int highest = 0;
    for (const auto& c : m_cmds)
        highest = std::max(highest, c->OldNum());
    return highest;
}

void TMakro::InsertAt(int index, std::unique_ptr<TMakroCmd> cmd)
{
    if (!m_byNum.try_emplace(cmd->OldNum(), cmd.get()).second)
        m_numsRepeat = true;
    m_cmds.insert(m_cmds.begin() + index, std::move(cmd));
    m_inputFrom = 0;
}

void TMakro::ConvertOldObjects()
{
    WarnLevel = 0;
    // The list grows while it is scanned: indexes, not iterators.
    for (int i = 0; i < Count(); ++i) {
        TMakroCmd* S = Cmd(i);
        const TGeoObj* P = S->ProtoTyp();
        if (P->IsExactly<TGDoublePt>()) {
            const int m = std::max(1, HighestStepNum() + 1);
            auto H = std::make_unique<TMakroCmd>(P, S->CmdType(), m);
            S->ReplaceProtoTyp(IntersectPtPrototype(P, 0, m));
            InsertAt(i, std::move(H));
            ++i;   // on with S, which is converted now
            WarnLevel |= 1;
        } else if (P->IsExactly<TGSecondPt>()) {
            const int doublePt = P->Parent.Count() > 0 ? P->Parent.SafeGetGeoNum(0) : 0;
            int parent = doublePt;
            // The converted double point names the new intersection pair as its parent.
            const TMakroCmd* D = GetMakroCmdWithProtoTypeId(doublePt);
            if (D && D->ProtoTyp()->IsExactly<TGIntersectPt>() && D->ProtoTyp()->Parent.Count() > 0)
                parent = D->ProtoTyp()->Parent.SafeGetGeoNum(0);
            S->ReplaceProtoTyp(IntersectPtPrototype(P, 1, parent));
            WarnLevel |= 2;
        }
    }
    if (WarnLevel > 0)
        FilePath.clear();
}

} // namespace planora
