#pragma once
// The Intergeo document of a drawing: "construction" with the elements of the objects behind the
// coordinate system and their constraints, each written by the object itself (TI2GWriter).
#include "model/GeoObjListe.h"

#include <QStringList>
#include <pugixml.hpp>

namespace planora {

// Builds the document. An object whose construction has no Intergeo form (or whose parents are
// not all exported) is left out with its element instead of giving up the whole export; the
// names of the objects left out go to leftOut, so the caller can tell the user what is missing.
void CreateI2GDocument(TGeoObjListe& Drawing, pugi::xml_document& doc, QStringList& leftOut);

} // namespace planora
