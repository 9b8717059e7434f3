#pragma once
// A drawing with one object of every class a menu or context menu acts on, apart from each other:
// points (free, bound, by terms), segments, a line, circles, an area, angle and measurement, term
// and number objects, a text box, a function graph, mappings (one a matrix), a group and a macro.
#include "constructions/GFunktion.h"
#include "constructions/GMappings.h"
#include "constructions/Makro.h"
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "figures/GMeasurement.h"
#include "model/GComment.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListe.h"
#include "model/GNumber.h"
#include "model/GTermObj.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"

#include <map>
#include <string>

namespace mainwintest {

using namespace planora;

// Object numbers by key.
using TObjectKeys = std::map<std::string, int>;

inline TObjectKeys BuildEveryClassDrawing(TGeoObjListe& D)
{
    TObjectKeys keys;
    const auto keep = [&](const char* key, TGeoObj* GO) {
        keys[key] = GO->GeoNum();
        return GO;
    };
    const auto point = [&](const char* key, double x, double y) {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&D, x, y, true);
        return keep(key, D.InsertObject(std::move(P)));
    };
    TGeoObj* S1 = point("point", -8, 2);
    TGeoObj* S2 = point("s2", -3, 2);
    TGeoObj* segment = keep("segment", D.InsertObject(NewGeoObj<TGShortLine>(&D, S1, S2, true)));
    TGeoObj* L1 = point("l1", -8, 5);
    TGeoObj* L2 = point("l2", -5, 6);
    keep("line", D.InsertObject(NewGeoObj<TGLongLine>(&D, L1, L2, true)));
    auto X = std::make_unique<TGXPoint>();
    X->Init(&D, QStringLiteral("-8"), QStringLiteral("-1"), true);
    keep("term point", D.InsertObject(std::move(X)));
    TGeoObj* F1 = point("f1", -8, -4);
    TGeoObj* F2 = point("f2", -4, -4);
    keep("fixed segment", D.InsertObject(NewGeoObj<TGFixLine>(&D, F1, F2, 4.0, true)));
    TGeoObj* M = point("centre", 4, 4);
    TGeoObj* R = point("rim", 6, 4);
    TGeoObj* k = keep("circle", D.InsertObject(NewGeoObj<TGCircle>(&D, M, R, true)));
    auto area = std::make_unique<TGArea>();
    area->Init(&D, k, true, true);
    keep("area", D.InsertObject(std::move(area)));
    auto xc = std::make_unique<TGXCircle>();
    xc->Init(&D, point("term centre", 4, -1), QStringLiteral("1"), true);
    keep("term circle", D.InsertObject(std::move(xc)));
    auto xl = std::make_unique<TGXLine>();
    xl->Init(&D, point("a1", 0, -5), point("a2", 2, -5), QStringLiteral("30"), true);
    keep("angle line", D.InsertObject(std::move(xl)));
    keep("angle", D.InsertObject(NewGeoObj<TGAngle>(&D, point("w1", 9, -5), point("w2", 7, -5), point("w3", 7, -3), true)));
    keep("measurement", D.InsertObject(NewGeoObj<TGDistLine>(&D, F1, F2, true)));
    keep("term object", D.InsertObject(NewGeoObj<TGTermObj>(&D, QStringLiteral("2"), QString(), false, true)));
    auto number = std::make_unique<TGNumberObj>();
    number->Init(&D, 250, 0.0, 1.0, 5.0, true);
    keep("number object", D.InsertObject(std::move(number)));
    keep("graph", D.InsertObject(NewGeoObj<TGFunktion>(&D, QStringLiteral("x^2/10-6"))));
    keep("matrix mapping", D.InsertObject(NewGeoObj<TGMatrixMap>(&D, 19)));
    auto box = std::make_unique<TGComment>();
    box->Init(&D, 0, TPoint{40, 500});
    TGeoObj* T = keep("text box", D.InsertObject(std::move(box)));
    static_cast<TGTextObj*>(T)->GetDataFrom(QStringLiteral("Hallo Welt"), TPoint{200, 40});
    if (auto* groups = dynamic_cast<TGeoGroupList*>(D.GroupList.get())) {
        auto group = std::make_unique<TGeoGroup>(&D, groups->GetFreeGroupId());
        group->SetComment(QStringLiteral("Hilfslinien"));
        groups->Add(std::move(group));
    }
    // A macro as the editor records it: the segment's end points are its starts, the segment its
    // target (a file's macro without them is refused).
    TMakro* macro = MakroListOf(D).Add(std::make_unique<TMakro>(&D, QStringLiteral("Testmakro"), QStringLiteral("Hilfe")));
    macro->RegisterStartObj(S1);
    macro->RegisterStartObj(S2);
    macro->RegisterTargetObj(segment);
    return keys;
}

} // namespace mainwintest
