// The drawing's readers of the two old binary generations and the resolution of their stored
// object numbers into links.
#include "model/GeoObjListe.h"
#include "model/GParentObj.h"
#include "model/LegacyObjRecords.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/Settings.h"
#include "support/LegacyRecords.h"

#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace planora {

namespace {

// The classes of the oldest generation by their type id; null for an unknown id.
const char* ClassOfTypeId(int id)
{
    static constexpr const char* names[] = {
        "TGPoint",      "TGMiddlePt",   "TGMirrorPt",   "TGDoublePt", "TGSecondPt",   "TGLxLPt",
        "TGShortLine",  "TGLongLine",   "TGMSenkr",     "TGLot",      "TGParall",     "TGBaseLine",
        "TGCircle",     "TGBaseCircle", "TGAngle",      "TGWHalb",    nullptr,        "TGLocLine",
        "TGName",       "TGName",       "TGName",       "TGName",     "TGName",       "TGName",
        "TGFixCircle",  "TGFixLine",    "TGDirLine",    "TGDistLine", "TGAngleWidth", "TGOrigin",
        "TGAxis",       "TGaugePoint",  "TGCoordPt",    "TGXCircle",  "TGXLine",      "TGComment",
    };
    return id >= 153 && id <= 188 ? names[id - 153] : nullptr;
}

[[noreturn]] void ThrowUnknownType(int position, const QString& id)
{
    throw EStreamError(QStringLiteral("Unbekannter Objekttyp! \r\n") + QString::number(position) +
                       QStringLiteral(". Objekt hat Id ") + id);
}

// The counter goes on behind the highest number read, whatever the file said.
void TakeNextNumber(TGeoObjListe& D, int stored)
{
    int highest = 0;
    for (int i = 0; i < D.Count(); ++i)
        highest = std::max(highest, D.Items(i)->GeoNum());
    const int next = highest < std::numeric_limits<int>::max() ? highest + 1 : highest;
    D.SetNextGeoNum(std::max(stored, next));
}

void AppendRead(TGeoObjListe& D, std::unique_ptr<TGeoObj> GO)
{
    // Numbers identify parents: a number that is not positive or already taken would make the
    // links ambiguous.
    if (GO->GeoNum() <= 0 || D.GetObj(GO->GeoNum()) != nullptr)
        ThrowStreamError(steBadValue);
    D.AppendLoaded(std::move(GO));
}

void FinishLegacyRead(TGeoObjListe& D, int* droppedLinks)
{
    D.LastValidObjIndex = D.Count() - 1;
    D.IsBlinkOn = false;
    D.WriteOutputStatus(TOutputStatus::outScreen);
    D.IsDirty = false;
    const int dropped = D.ResolveLegacyLinks();
    if (droppedLinks)
        *droppedLinks = dropped;
}

// Parent numbers that name no object of the drawing; 0 only fills an unused parent slot.
int CountMissingParents(const TGeoObjListe& D)
{
    int missing = 0;
    for (int i = 0; i < D.Count(); ++i) {
        const TObjPtrList& parents = D.Items(i)->Parent;
        for (int k = 0; k < parents.Count(); ++k)
            if (parents.IsNumber(k) && parents.SafeGetGeoNum(k) != 0 && D.GetObj(parents.SafeGetGeoNum(k)) == nullptr)
                ++missing;
    }
    return missing;
}

// Whether following parents leads from some object back to it (a self-parent included): each
// object and each link is visited once, by list index.
bool HasParentCycle(const TGeoObjListe& D)
{
    enum : char { unseen, onPath, done };
    std::vector<char> state(size_t(D.Count()), unseen);
    std::vector<std::pair<const TGeoObj*, int>> path;
    for (int i = 0; i < D.Count(); ++i) {
        if (state[size_t(i)] != unseen)
            continue;
        state[size_t(i)] = onPath;
        path.emplace_back(D.Items(i), 0);
        while (!path.empty()) {
            const TGeoObj* GO = path.back().first;
            const int k = path.back().second++;
            if (k >= GO->Parent.Count()) {
                state[size_t(D.IndexOf(GO))] = done;
                path.pop_back();
                continue;
            }
            const int at = D.IndexOf(GO->Parent[k]);
            if (at < 0)
                continue;
            if (state[size_t(at)] == onPath)
                return true;
            if (state[size_t(at)] == unseen) {
                state[size_t(at)] = onPath;
                path.emplace_back(D.Items(at), 0);
            }
        }
    }
    return false;
}

} // namespace

std::unique_ptr<TGeoObjListe> TGeoObjListe::Load(TLegacyReader& S, HostWindow* iHostWinHandle, TCanvas* iDrawCanvas,
                                                 const TRect& iRect, int* droppedLinks)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, iDrawCanvas, iRect);
    D->WriteIsLoading(true);
    D->BackgroundColor = clWhite;
    const int next = ReadStreamSmallInt(S);
    int header[6] = {};
    for (int& h : header)
        h = ReadStreamSmallInt(S);
    (void)ReadStreamSmallInt(S);
    (void)ReadStreamSmallInt(S);
    const int n = header[5];
    // Each object needs at least its type id and the common record: a count the bytes cannot
    // hold is a lie, refused before anything is reserved.
    if (n < 0 || qint64(n) * 40 > S.BytesLeft())
        ThrowStreamError(steTooLarge);
    D->ReserveObjects(n);
    for (int i = 0; i < n; ++i) {
        const int id = ReadStreamSmallInt(S);
        TLegacyLoadable* loadable = nullptr;
        const char* cls = ClassOfTypeId(id);
        std::unique_ptr<TGeoObj> GO = cls ? CreateLegacyObject(QString::fromLatin1(cls), loadable) : nullptr;
        if (!GO)
            ThrowUnknownType(i + 1, QString::number(id));
        loadable->Load(S, D.get());
        AppendRead(*D, std::move(GO));
    }
    TakeNextNumber(*D, next);
    FinishLegacyRead(*D, droppedLinks);
    D->HostWinHandle = iHostWinHandle;
    return D;
}

std::unique_ptr<TGeoObjListe> TGeoObjListe::Load32(TValueReader& R, HostWindow* iHostWinHandle, TCanvas* iDrawCanvas,
                                                   const TRect& iRect, int* droppedLinks)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, iDrawCanvas, iRect);
    D->WriteIsLoading(true);
    const int next = R.ReadInteger();
    const TValueKind k = R.NextValue();
    if (k == TValueKind::String || k == TValueKind::LString || k == TValueKind::WString ||
        k == TValueKind::Utf8String) {
        (void)R.ReadString();
        D->m_animationSourceNum = R.ReadInteger();
    }
    if (R.NextValue() == TValueKind::Extended) {
        const double e1x = R.ReadFloat(), e1y = R.ReadFloat(), e2x = R.ReadFloat(), e2y = R.ReadFloat();
        const double pd = R.ReadFloat();
        const int ox = R.ReadInteger(), oy = R.ReadInteger();
        // A view that cannot map world to screen would make every position undefined.
        const double det = e1x * e2y - e1y * e2x;
        if (!std::isfinite(det) || std::abs(det) < 1e-12 || !std::isfinite(pd) || pd <= 0.0)
            ThrowStreamError(steBadValue);
        D->Fe1x = e1x;
        D->Fe1y = e1y;
        D->Fe2x = e2x;
        D->Fe2y = e2y;
        D->FPixDist = pd;
        D->FWindowOrigin = TPoint(ox, oy);
    }
    D->UpdateWindowData();
    D->BackgroundColor = TColor(std::uint32_t(R.ReadInteger()) & 0xFFFFFF);
    R.ReadListBegin();
    int position = 0;
    TLegacyClassCache classes;
    while (!R.EndOfList()) {
        ++position;
        const QString className = R.ReadString();
        TLegacyLoadable* loadable = nullptr;
        std::unique_ptr<TGeoObj> GO = classes.Create(className, loadable);
        if (!GO)
            ThrowUnknownType(position, className);
        loadable->Load32(R, D.get());
        AppendRead(*D, std::move(GO));
    }
    R.ReadListEnd();
    TakeNextNumber(*D, next);
    D->DragStrategy = DefDragStrategy;
    FinishLegacyRead(*D, droppedLinks);
    D->HostWinHandle = iHostWinHandle;
    return D;
}

int TGeoObjListe::ResolveLegacyLinks()
{
    const int dropped = CountMissingParents(*this);
    // The stored child lists are only a second copy of the parent lists; a damaged file could
    // make them disagree, so they are rebuilt from the parents.
    for (int i = 0; i < Count(); ++i) {
        TGeoObj* GO = Items(i);
        GO->ObjList = this;
        GO->Children.Clear();
    }
    for (int i = 0; i < Count(); ++i)
        Items(i)->RebuildPointers();
    if (HasParentCycle(*this))
        ThrowStreamError(steBadValue);
    if (Count() > 2)
        for (int a = 1; a <= 2; ++a) {
            TGeoObj* axis = Items(a);
            if (axis->Parent.IsEmpty() && Items(0) != axis && axis->IsKindOf("TGAxis")) {
                axis->Parent.Add(Items(0));
                Items(0)->Children.Add(axis);
            }
        }
    TGeoObj* src = GetObj(m_animationSourceNum);
    if (src == nullptr || !src->IsA<TGParentObj>())
        m_animationSourceNum = 0;
    return dropped;
}

} // namespace planora
