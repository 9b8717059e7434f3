/*
 * Rebuilds drawing objects and their terms from two older record formats, one read through
 * TLegacyReader and one through TValueReader, whose functions end in 32. An object is first
 * created by class name, then its common fields are read strictly in stored order, with unused
 * values read and dropped to keep the position. Parents and children are taken over as numbers, so
 * a record may name an object that has not been read yet. Terms are parsed by a separate reader on
 * the same bytes, and the stream is then moved past them.
 */
#include "model/LegacyObjRecords.h"

#include "math/TermLegacy.h"
#include "math/TermTree.h"
#include "model/GeoObj.h"
#include "model/GeoObjListe.h"
#include "platform/Errors.h"
#include "platform/Color.h"
#include "platform/LegacyStream.h"
#include "support/GlobVars.h"
#include "support/LegacyRecords.h"
#include "support/TextHelpers.h"

#include <algorithm>

namespace planora {

QString CleanLegacyName(const QString& name)
{
    QString s = name;
    // Done before the character check, so the two apostrophes are checked like the rest of the
    // name. Each quote makes the name one character longer.
    s.replace(QLatin1Char('"'), QStringLiteral("''"));
    const QString& allowed = NameChars();
    for (QChar& c : s)
        if (c.unicode() > 255 || !allowed.contains(c))
            c = QLatin1Char('_');
    return s;
}

namespace {

// The registry holds drawing classes only; the root class reads no legacy record.
std::unique_ptr<TGeoObj> Loadable(std::unique_ptr<TGeoObj> GO, TLegacyLoadable*& loadable)
{
    // Points into the object that is returned and lives only as long as it does. If the class
    // cannot load legacy records, both results are null and the new object is destroyed.
    loadable = GO ? dynamic_cast<TLegacyLoadable*>(GO.get()) : nullptr;
    return loadable ? std::move(GO) : nullptr;
}

} // namespace

std::unique_ptr<TGeoObj> CreateLegacyObject(const QString& className, TLegacyLoadable*& loadable)
{
    return Loadable(GeoClassRegistry().Create(className), loadable);
}

// Remembers factories by class name to save registry lookups. Once kMaxSeen names are held,
// further classes are still created but looked up each time, as are unknown names.
std::unique_ptr<TGeoObj> TLegacyClassCache::Create(const QString& className, TLegacyLoadable*& loadable)
{
    loadable = nullptr;
    Factory factory = nullptr;
    for (const auto& [name, made] : m_seen)
        if (name == className) {
            factory = made;
            break;
        }
    if (factory == nullptr) {
        factory = GeoClassRegistry().FindFactory(className);
        if (factory == nullptr)
            return nullptr;
        if (m_seen.size() < kMaxSeen)
            m_seen.emplace_back(className, factory);
    }
    return Loadable(factory(), loadable);
}

void ReadNumberList32(TValueReader& R, TObjPtrList& list)
{
    R.ReadListBegin();
    while (!R.EndOfList())
        list.AddNum(R.ReadInteger());
    R.ReadListEnd();
}

void ReadGeoObjRecord32(TGeoObj& GO, TValueReader& R, TGeoObjListe* iObjList)
{
    GO.ObjList = iObjList;
    GO.PatchGeoNum(R.ReadInteger());
    GO.PatchName(CleanLegacyName(R.ReadString()));
    // The base setter: an override may refuse a colour while the object is not valid yet (texts).
    GO.TGeoObj::WriteMyColour(static_cast<TColor>(static_cast<std::uint32_t>(R.ReadInteger()) & 0xFFFFFFu));
    // Clamped before narrowing: 300 becomes 255, where a bare cast would wrap it to 44.
    GO.SetMyPenStyle(static_cast<std::uint8_t>(std::clamp(R.ReadInteger(), 0, 255)));
    GO.SetMyLineWidth(R.ReadInteger());
    GO.WriteMyShape(R.ReadInteger());
    GO.PatchStatus(R.ReadInteger());
    GO.Parent.Clear();
    GO.Children.Clear();
    ReadNumberList32(R, GO.Parent);
    ReadNumberList32(R, GO.Children);
    GO.LastDist = R.ReadFloat();
    (void)R.ReadFloat();
    (void)R.ReadInteger();
    GO.SetMyBrushStyle(static_cast<std::uint8_t>(std::clamp(R.ReadInteger(), 0, 255)));
}

void ReadNumberList(TLegacyReader& S, TObjPtrList& list)
{
    S.ExpectTag(50, QStringLiteral("ObjektPointerListe erwartet!"));
    // A count of zero or less reads no entries. The two values after it are dropped, but have to
    // be read to reach the first entry.
    const int n = S.ReadI16();
    (void)S.ReadI16();
    (void)S.ReadI16();
    for (int i = 0; i < n; ++i) {
        S.ExpectTag(152, QStringLiteral("ObjektPointer erwartet!"));
        list.AddNum(S.ReadI16());
    }
}

void ReadGeoObjRecord(TGeoObj& GO, TLegacyReader& S, TGeoObjListe* iObjList)
{
    GO.ObjList = iObjList;
    GO.PatchGeoNum(S.ReadI16());
    (void)S.ReadI16();
    QString name;
    ReadStreamStr(S, 255, name);
    GO.PatchName(name);
    const int colour = S.ReadI16();
    // The colour is stored as an index into StdColours; an index outside the table gives black.
    GO.TGeoObj::WriteMyColour(colour >= 0 && colour < int(StdColours.size()) ? StdColours[size_t(colour)] : clBlack);
    GO.SetMyPenStyle(static_cast<std::uint8_t>(S.ReadI16() & 0xFF));
    GO.SetMyLineWidth(S.ReadI16());
    for (int i = 0; i < 3; ++i)
        GO.WriteMyShape(S.ReadI16());
    // Drops the bit 0x0400 and keeps the others: 0x0C01 becomes 0x0801. The unsigned read keeps a
    // set top bit from turning the status negative.
    GO.PatchStatus(S.ReadU16() & ~0x0400);
    GO.Parent.Clear();
    GO.Children.Clear();
    // Parents stand in three fixed places, and values of 0 or less mark empty ones: 5, 0, 7 gives
    // the parents 5 and 7.
    for (int i = 0; i < 3; ++i)
        if (const int p = S.ReadI16(); p > 0)
            GO.Parent.AddNum(p);
    ReadNumberList(S, GO.Children);
    GO.LastDist = S.ReadDouble();
    // No brush style is read from this format, so it is set here.
    GO.SetMyBrushStyle(bsClear);
}

void NoOldestGenerationRecord()
{
    ThrowStreamError(steWrongTag);
}

bool ReadOptional32(TValueReader& R, const std::function<void()>& read)
{
    const qsizetype at = R.Position();
    try {
        read();
        return true;
    } catch (const EStreamError&) {
        // Only the stream position is put back; whatever read had already stored stays. Exceptions
        // other than EStreamError pass through.
        R.SetPosition(at);
        return false;
    }
}

namespace {

// Runs the term reader on the bytes from the stream's position on (without copying them) and
// moves the stream past what it consumed.
template <class ReadFn>
void ReadTermAt(TLegacyReader& S, ReadFn&& read)
{
    // The byte array is a view of the stream's own data, so that data has to outlive term and stay
    // unchanged meanwhile.
    TermLegacyReader term(QByteArray::fromRawData(S.Data().constData() + S.Position(), S.BytesLeft()));
    if (!read(term))
        ThrowStreamError(steBadValue);
    // Reached only after a successful read. From position 120, a term of 35 bytes leaves the
    // stream at 155; after a failure it has not moved.
    S.Skip(term.Pos());
}

TermDrawing* DrawingOf(TGeoObjListe* iObjList)
{
    // Without a list the term is loaded with a null drawing.
    return iObjList ? &iObjList->Terms() : nullptr;
}

} // namespace

void ReadTermRecord(TLegacyReader& S, TTBaum& term, TGeoObjListe* iObjList)
{
    S.ExpectTag(140, QStringLiteral("TermObjekt erwartet!"));
    ReadTermAt(S, [&](TermLegacyReader& r) { return term.Load(DrawingOf(iObjList), r); });
}

// For places where the term follows directly, without the leading tag that ReadTermRecord expects.
void ReadRawTermRecord(TLegacyReader& S, TTBaum& term, TGeoObjListe* iObjList)
{
    ReadTermAt(S, [&](TermLegacyReader& r) { return term.Load(DrawingOf(iObjList), r); });
}

void ReadTermRecord32(TValueReader& R, TTBaum& term, TGeoObjListe* iObjList)
{
    // Works on the stream beneath R, starting where that stream stands, and uses the Load32 form
    // of the term.
    ReadTermAt(R.Stream(), [&](TermLegacyReader& r) { return term.Load32(DrawingOf(iObjList), r); });
}

} // namespace planora
