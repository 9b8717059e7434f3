#pragma once
// The legacy binary records that every drawing object shares: the interface the legacy readers
// call, the common object record of both old generations and their object-number lists.
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace planora {

class TGeoObj;
class TTBaum;
class TGeoObjListe;
class TObjPtrList;
class TValueReader;
class TLegacyReader;

// What the legacy readers ask of an object: its record in the oldest generation (16-bit numbers
// and 8-byte reals) and in the second (the value stream). Parents, children and friends stay
// object numbers until the drawing resolves them.
class TLegacyLoadable {
public:
    virtual ~TLegacyLoadable() = default;
    // Each reads the record; a record that ends early or holds a value of another kind raises
    // EStreamError.
    virtual void Load(TLegacyReader& S, TGeoObjListe* iObjList) = 0;
    virtual void Load32(TValueReader& R, TGeoObjListe* iObjList) = 0;
};

// A class name from a file creates an object only when it names a drawing class that reads
// legacy records; null otherwise. loadable is the new object's record reader.
[[nodiscard]] std::unique_ptr<TGeoObj> CreateLegacyObject(const QString& className, TLegacyLoadable*& loadable);

// The same for a reader of many objects: a drawing names few classes, and comparing a name with
// the ones seen is cheaper than hashing it for the registry each time.
class TLegacyClassCache {
public:
    [[nodiscard]] std::unique_ptr<TGeoObj> Create(const QString& className, TLegacyLoadable*& loadable);

private:
    using Factory = std::unique_ptr<TGeoObj> (*)();
    static constexpr size_t kMaxSeen = 32;
    std::vector<std::pair<QString, Factory>> m_seen;
};

// The common object record of the oldest generation: number, a skipped word, name, colour
// index, pen style, line width, three shapes (the last stays), status, three parent numbers,
// children and last distance; the brush becomes clear.
void ReadGeoObjRecord(TGeoObj& GO, TLegacyReader& S, TGeoObjListe* iObjList);
// An object-number list of the oldest generation (tag 50, count, two skipped words, entries of
// tag 152 with a number) appended to list as numbers.
void ReadNumberList(TLegacyReader& S, TObjPtrList& list);

// The common object record of the second legacy generation, read into GO: number, cleaned name,
// colour (low 24 bits), pen style, line width, shape, status, parents and children as numbers,
// last distance, two values that are skipped, brush style.
void ReadGeoObjRecord32(TGeoObj& GO, TValueReader& R, TGeoObjListe* iObjList);
// An object-number list of the second generation (list marker, integers, end marker) appended to
// list as numbers.
void ReadNumberList32(TValueReader& R, TObjPtrList& list);
// Reads an optional part of a second-generation record: true when read is done; when it raises
// EStreamError (the part is not there) the reader goes back to where it was and the result is false.
bool ReadOptional32(TValueReader& R, const std::function<void()>& read);

// For the classes that came after the oldest generation: raises EStreamError, that generation has
// no record of them.
[[noreturn]] void NoOldestGenerationRecord();

// The term of a record in the oldest generation: the type code 140 (anything else raises
// EStreamError "TermObjekt erwartet!"), then the term. Broken term bytes raise EStreamError.
void ReadTermRecord(TLegacyReader& S, TTBaum& term, TGeoObjListe* iObjList);
// The same without the type code, which the term's own reader skips when it is there (the terms
// stored behind the oldest drawings).
void ReadRawTermRecord(TLegacyReader& S, TTBaum& term, TGeoObjListe* iObjList);
// The term of a second-generation record (no type code).
void ReadTermRecord32(TValueReader& R, TTBaum& term, TGeoObjListe* iObjList);

// A stored name made fit for the drawing: a double quote becomes two apostrophes, every character
// outside the name characters an underscore.
[[nodiscard]] QString CleanLegacyName(const QString& name);

} // namespace planora
