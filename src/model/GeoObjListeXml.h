#pragma once
// The drawing's own part of a construction file: the "header", "windowdata", "objlist" and
// "grouplist" elements below the document's root, the rebuild of a drawing from them and the
// post-load pass.
#include "model/GeoGroup.h"
#include "model/GeoObjListe.h"
#include "model/XmlAttr.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>
#include <pugixml.hpp>

namespace planora {

struct TValTabData;

// Builders for the document writer; each appends its element to root and returns it.
// The header fills an empty creator, version and (for this program's version) date first; now is
// the time written as edit date.
pugi::xml_node CreateHeaderNode(TGeoObjListe& Drawing, pugi::xml_node root, const QDateTime& now);
pugi::xml_node CreateHeaderNode(TGeoObjListe& Drawing, pugi::xml_node root);
pugi::xml_node CreateWindowNode(const TGeoObjListe& Drawing, pugi::xml_node root, const TValTabData* ValTabData);
// keptElements, when given, receives the elements of placeholders (kept as they were read).
pugi::xml_node CreateObjListNode(TGeoObjListe& Drawing, pugi::xml_node root, bool Check4JExp,
                                 std::vector<pugi::xml_node>* keptElements = nullptr);

// What reading the object list met: placeholders put in for unreadable elements and elements
// dropped altogether (an object number out of range or already taken, fewer usable parents than
// the object's kind needs).
struct TObjListReadInfo {
    int placeholders = 0;
    int damaged = 0;      // of the placeholders: elements holding values that do not parse
    int dropped = 0;
    int nameLabels = 0;   // name labels read (some may have been dropped since)
    int unconverted = 0;  // older mapped objects that could not be converted (kept, not valid)
    TGroupReadLoss groups;   // groups refused and group conditions that do not compile
};

// Builds a drawing from the root element. oldDrawing lends host window, canvas, window rectangle
// and scale. ValTabData is created when null and the file has a value-table state. Strict number
// conversions throw EConvertError (the read fails as a whole).
std::unique_ptr<TGeoObjListe> CreateFromGeoDomData(const pugi::xml_node& DOMTree, const TGeoObjListe* oldDrawing,
                                                   std::unique_ptr<TValTabData>& ValTabData,
                                                   TObjListReadInfo* info = nullptr);

// The post-load pass (also after legacy reads, FromXML false). Returns the number of objects that
// were dropped because their parents or their computation failed.
int AfterLoading(TGeoObjListe& Drawing, bool FromXML);
// The same for a drawing known to hold no name label when mayHaveNameLabels is false: the
// reordering of the child lists for the labels is left out.
int AfterLoading(TGeoObjListe& Drawing, bool FromXML, bool mayHaveNameLabels);

// The unit of the placeholder class installs how an unreadable element is kept. Without a
// factory such an element is dropped (and counted as dropped).
using PlaceholderFactory = std::unique_ptr<TGeoObj> (*)(TGeoObjListe* list, const pugi::xml_node& element);
void SetPlaceholderFactory(PlaceholderFactory factory) noexcept;

// The derived constructions install how objects of the older mapped classes become mapped objects
// of a shared mapping; the reader runs it once after rebuilding the parent pointers. It answers
// how many such objects could not be converted (they are counted as dropped, kept not valid).
using OldMappedConverter = int (*)(TGeoObjListe& list);
void SetOldMappedConverter(OldMappedConverter converter) noexcept;

// Whether the angles of this drawing still carry the label data of old versions: only drawings of
// this program (creator "TARVIK Planora") of a version below 3.2.0.10, compared numerically.
[[nodiscard]] bool NeedsOldAngleNameUpdate(const TGeoObjListe& Drawing);

// Whether version a is lower than b, compared numerically per dotted component; false when
// either is empty.
[[nodiscard]] bool VersionLower(const QString& a, const QString& b);

// The message shown when objects were lost while loading.
inline constexpr int ST_PARTLY_INVALID_DATA = 64930;
void RegisterDrawingXmlTexts();

} // namespace planora
