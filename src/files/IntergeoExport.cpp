// The Intergeo document of a drawing.
#include "files/IntergeoExport.h"

#include "platform/NumberText.h"
#include "primitives/GPoint.h"

#include <unordered_set>
#include <vector>

namespace planora {

namespace {

// An object without a place (two parallels' intersection, a line through it) has no coordinates
// to give: its element keeps the coordinates element, empty, which is how the format leaves an
// element undefined. Readers build it from its constraint; a reader that wants a child there
// still finds one.
void DropCoordinates(pugi::xml_node element)
{
    for (pugi::xml_node coords = element.first_child(); coords; coords = coords.next_sibling())
        while (pugi::xml_node value = coords.first_child())
            coords.remove_child(value);
}

} // namespace

void CreateI2GDocument(TGeoObjListe& D, pugi::xml_document& doc, QStringList& leftOut)
{
    DecimalSeparatorGuard numbers(QLatin1Char('.'));
    doc.reset();
    doc.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
    pugi::xml_node construction = doc.append_child("construction");
    pugi::xml_node elements = construction.append_child("elements");
    pugi::xml_node constraints = construction.append_child("constraints");
    leftOut.clear();

    struct Written {
        const TGeoObj* obj;
        const TI2GWriter* writer;
        pugi::xml_node element;
    };
    std::vector<Written> written;
    for (int i = 5; i <= D.LastValidObjIndex && i < D.Count(); ++i) {
        const TGeoObj* GO = D.Items(i);
        const auto* writer = dynamic_cast<const TI2GWriter*>(GO);
        if (writer == nullptr) {
            // Without an Intergeo form a visible object is missing for every other program.
            if (GO->ShowsAlways())
                leftOut << GO->Name();
            continue;
        }
        if (pugi::xml_node el = writer->CreateI2GElementNode(elements)) {
            if (!GO->DataValid())
                DropCoordinates(el);
            written.push_back({GO, writer, el});
        }
    }
    // The list is in construction order, so an object left out takes its dependants with it:
    // their parents are no longer among the names. Each object is handed only the names of its
    // own parents that are exported, which answers its check as the whole list would, without
    // searching the whole list for every parent. The objects themselves are looked up, not their
    // names: that is cheaper and cannot mistake another object of the same name for a parent.
    std::unordered_set<const TGeoObj*> exported;
    exported.reserve(written.size());
    for (const Written& w : written)
        exported.insert(w.obj);
    QStringList parentNames;
    for (const Written& w : written) {
        parentNames.clear();
        for (int k = 0; k < w.obj->Parent.Count(); ++k)
            if (const TGeoObj* P = w.obj->Parent[k]; P && exported.count(P) != 0)
                parentNames << P->Name();
        if (w.writer->CreateI2GConstraintNode(constraints, parentNames))
            continue;
        exported.erase(w.obj);
        elements.remove_child(w.element);
        leftOut << w.obj->Name();
    }
}

} // namespace planora
