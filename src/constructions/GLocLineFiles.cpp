// The locus line in files: its element, the two legacy generations, the pointers and states after
// loading, and the conversion of legacy screen coordinates.
#include "constructions/GLocLine.h"

#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "model/LegacyObjRecords.h"
#include "model/XmlAttr.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"
#include "model/PointParams.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace planora {

namespace {

bool IsPoint(const TGeoObj* GO)
{
    return GO != nullptr && GO->IsA<TGPoint>();
}

// The known states and option bits; anything else in a file is dropped.
int CleanStatus(int status)
{
    if (status < olsOff)
        return olsOff;
    if (status < 0)
        return status;
    return status & (olsOptionBits | olsCompanionBits);
}

bool ParseNumber(std::string_view s, double& v)
{
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

bool IsControl(char c)
{
    return c == '\t' || c == '\n' || c == '\r';
}

// One "x;y;z" piece as this program writes it, read in a single pass; false (p unchanged) for
// anything else.
bool ReadPlainSample(const char*& p, const char* e, double v[3])
{
    const char* q = p;
    for (int k = 0; k < 3; ++k) {
        const auto [end, ec] = std::from_chars(q, e, v[k]);
        if (ec != std::errc() || !std::isfinite(v[k]))
            return false;
        q = end;
        const char expected = k < 2 ? ';' : ' ';
        if (q < e && *q != expected)
            return false;
        if (q >= e && k < 2)
            return false;
        ++q;
    }
    p = std::min(q, e);
    return true;
}

// The samples of a long trace, guessed from the length of its first piece (the pieces of one
// writer have about the same length): room for them at once without a pass over the text just
// to count them. A wrong guess only costs a regrowth or some unused room, never more than cap.
int EstimatedSampleCount(std::string_view text, int cap)
{
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return 0;
    const size_t blank = text.find(' ', start);
    const size_t piece = (blank == std::string_view::npos ? text.size() : blank) - start + 1;
    return static_cast<int>(std::min<size_t>(text.size() / piece + 1, static_cast<size_t>(std::max(cap, 0))));
}

// "x;y;z" samples separated by blanks, read straight from the element's bytes; tabs and line
// breaks do not count, a piece that does not read is skipped. More than cap samples throw.
TVector3List ReadSamples(std::string_view text, int cap)
{
    TVector3List list;
    list.Reserve(EstimatedSampleCount(text, cap));
    int pieces = 0;
    std::string cleaned;
    const char* p = text.data();
    const char* const e = p + text.size();
    while (p < e) {
        while (p < e && *p == ' ')
            ++p;
        if (p >= e)
            break;
        double v[3] = {0, 0, 0};
        bool read = ReadPlainSample(p, e, v);
        if (!read) {
            // Any other form: the piece up to the next blank without tabs and line breaks.
            const char* q = p;
            while (q < e && *q != ' ')
                ++q;
            cleaned.clear();
            for (const char* c = p; c < q; ++c)
                if (!IsControl(*c))
                    cleaned.push_back(*c);
            p = q;
            if (cleaned.empty())
                continue;
            const std::string_view piece(cleaned);
            const size_t a = piece.find(';');
            const size_t b = a == std::string_view::npos ? a : piece.find(';', a + 1);
            read = b != std::string_view::npos && ParseNumber(piece.substr(0, a), v[0]) &&
                   ParseNumber(piece.substr(a + 1, b - a - 1), v[1]) && ParseNumber(piece.substr(b + 1), v[2]);
        }
        if (++pieces > cap)
            throw EConvertError(QStringLiteral("Too many locus samples"));
        if (!read)
            continue;
        const bool invalid = std::abs(v[0]) > UndefinedCoord && std::abs(v[1]) > UndefinedCoord;
        list.Add(v[0], v[1], v[2], invalid ? InvalidVectorTag : 0);
    }
    return list;
}

} // namespace

// ===================================================================== XML

pugi::xml_node TGLocLine::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGCurve::CreateObjNode(ListNode);
    node.remove_child("position");
    xml::SetAttrInt(node, "trace_status", FOLStatus);
    QString text;
    {
        DecimalSeparatorGuard dot(u'.');
        text = points.GetContentsString();
    }
    node.append_child("points").text().set(text.toUtf8().constData());
    return node;
}

void TGLocLine::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGCurve::CreateFromDomData(iObjList, DE);
    F_CCTP = true;
    LastDist = 1e300;
    points = ReadSamples(DE.child("points").text().get(), MaxLocusFileSamples);
    ParentInitData.clear();
    m_initOwners.clear();
    if (IsExactly<TGLocLine>()) {
        for (int i = 0; i < Parent.Count(); ++i) {
            const TGeoObj* P = iObjList ? iObjList->GetObj(Parent.SafeGetGeoNum(i)) : nullptr;
            ParentInitData.push_back(RecordOf(P));
            m_initOwners.push_back(P);
        }
    }
    if (xml::HasAttr(DE, "trace_status")) {
        FOLStatus = CleanStatus(xml::AttrInt(DE, "trace_status", 0));
    } else if (IsExactly<TGLocLine>()) {
        FOLStatus = olsStatic;
        WriteIsMakMarked(true);
    } else {
        FOLStatus = olsDynamic | olsSpline | olsShowCurve;
    }
}

// ===================================================================== legacy generations

void TGLocLine::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord(*this, S, iObjList);
    F_CCTP = true;
    FOLStatus = olsOff;
    Parent.Clear();
    S.ExpectTag(50, QStringLiteral("PunkteListe erwartet!"));
    const int n = S.ReadI16();
    (void)S.ReadI16();
    (void)S.ReadI16();
    points.Clear();
    for (int i = 0; i < n; ++i) {
        S.ExpectTag(169, QStringLiteral("OrtsLinienPunkt erwartet!"));
        const TOLPoint p = TOLPoint::Load(S);
        points.Add(p.x, p.y, 0, 0);
    }
    ParentInitData.clear();
    m_initOwners.clear();
}

void TGLocLine::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord32(*this, R, iObjList);
    F_CCTP = true;
    FOLStatus = CleanStatus(R.ReadInteger());
    points = TVector3List::Load32(R);
    (void)R.ReadInteger();
    ParentInitData = LoadPPInitDataList32(R);
    m_initOwners.clear();
}

// ===================================================================== after loading

void TGLocLine::RebuildPointers()
{
    TGCurve::RebuildPointers();
    // The generic step links every parent; an exact locus is the child of its generator only.
    if (IsExactly<TGLocLine>()) {
        const TGeoObj* G = Generator();
        for (int i = 0; i < Parent.Count(); ++i)
            if (TGeoObj* P = Parent[i]; P && P != G)
                P->Children.RemoveAll(this);
    }
    // Records read without their owners (the legacy form) belong to the parents in order.
    if (m_initOwners.empty() && static_cast<int>(ParentInitData.size()) == Parent.Count())
        for (int i = 0; i < Parent.Count(); ++i)
            m_initOwners.push_back(Parent[i]);
    SyncParentInitData();
}

void TGLocLine::AfterLoading(bool FromXML)
{
    TGCurve::AfterLoading(FromXML);
    F_CCTP = true;
    // A companion bit without its companion (a damaged file) is cleared.
    if (FOLStatus > 0) {
        const TGeoObj* C = GetStandardLineChild();
        for (int bit : {olsStraightLine, olsCircle, olsConic}) {
            if ((FOLStatus & bit) == 0)
                continue;
            const bool fits = C != nullptr && ((bit == olsStraightLine && C->IsKindOf("TGOLLongLine")) ||
                                               (bit == olsCircle && C->IsKindOf("TGOLCircle")) ||
                                               (bit == olsConic && C->IsKindOf("TGOLConic")));
            if (!fits)
                FOLStatus &= ~bit;
        }
    }
    if (!IsExactly<TGLocLine>())
        return;
    if (Parent.IsEmpty())
        FOLStatus = olsOff;
    else
        ResetParentList();
}

// ===================================================================== legacy screen coordinates

void TGLocLine::VirtualizeCoords()
{
    if (ObjList == nullptr)
        return;
    SyncParentInitData();
    if (ReadIsDynamic() && DriverCarrier() == nullptr)
        --FOLStatus;
    else if (FOLStatus >= 0 && !ReadIsDynamic() && Parent.Count() > 1 && IsPoint(Driver()) &&
             DriverCarrier() != nullptr)
        ++FOLStatus;
    if (ReadIsDynamic())
        for (size_t i = 0; i < ParentInitData.size() && static_cast<int>(i) < Parent.Count(); ++i)
            if (IsPoint(Parent[static_cast<int>(i)]))
                ParentInitData[i] = RecordOf(Parent[static_cast<int>(i)]);
    const double f = Settings().LegacyScreenScale;
    for (TVector3& p : points) {
        if (!p.IsValid())
            continue;
        double x = 0, y = 0;
        ObjList->GetLogCoords(ClampedRound(p.X * f), ClampedRound(p.Y * f), x, y);
        p.Assign(x, y, 0, 0);
    }
    if (!ReadIsDynamic()) {
        for (int i = Parent.Count() - 1; i >= 0; --i)
            if (TGeoObj* P = Parent[i])
                P->Children.RemoveAll(this);
        Parent.Clear();
        ParentInitData.clear();
        m_initOwners.clear();
        UpdateScreenCoords();
    } else if (Parent.Count() == 2) {
        TGeoObj* A = Parent[0];
        TGeoObj* B = Parent[1];
        const int from = ObjList->IndexOf(A), to = ObjList->IndexOf(B);
        for (int i = to - 1; A && B && i > from; --i) {
            TGeoObj* O = ObjList->Items(i);
            if (!A->IsAncestorOf(O) || !O->IsAncestorOf(B) || Parent.Contains(O))
                continue;
            Parent.Insert(1, O);
            if (!IsExactly<TGLocLine>())
                O->Children.Add(this);
        }
        SyncParentInitData();
    }
    SetNameRefPtCoords();
}

} // namespace planora
