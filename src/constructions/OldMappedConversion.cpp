// Older mapped objects become mapped points, lines and circles whose mapping is shared by every
// object mapped with the same mirror, vector, angle or factor.
#include "constructions/OldMappedConversion.h"

#include "constructions/GMappings.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "primitives/GCircle.h"
#include "primitives/GLine.h"
#include "primitives/GLongLine.h"
#include "primitives/GMappedCircle.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"

#include <memory>

namespace planora {

namespace {

enum class Shape { None, Point, Line, Circle };

Shape ShapeOf(const TGeoObj* obj)
{
    if (obj->IsA<TGMirrorPt>() || obj->IsA<TGMovedPt>() || obj->IsA<TGRotatedPt>() || obj->IsA<TGStretchedPt>())
        return Shape::Point;
    if (obj->IsA<TGMirrorLine>() || obj->IsA<TGLegacyMappedLine>())
        return Shape::Line;
    if (obj->IsA<TGLegacyMappedCircle>())
        return Shape::Circle;
    return Shape::None;
}

// The map type of obj's class; for a mirror it follows from the mirror's class. 0: none.
int MapTypeOf(const TGeoObj* obj, const TGeoObj* ref)
{
    if (obj->IsA<TGMirrorPt>() || obj->IsA<TGMirrorLine>() || obj->IsA<TGMirrorLongLine>() ||
        obj->IsA<TGMirrorCircle>()) {
        if (ref->IsA<TGStraightLine>())
            return MapLineReflection;
        if (ref->IsA<TGPoint>())
            return MapPointReflection;
        return ref->IsA<TGCircle>() ? MapInversion : 0;
    }
    if (obj->IsA<TGMovedPt>() || obj->IsA<TGMovedLongLine>() || obj->IsA<TGMovedCircle>())
        return MapTranslation;
    if (obj->IsA<TGRotatedPt>() || obj->IsA<TGRotatedLongLine>() || obj->IsA<TGRotatedCircle>())
        return MapRotation;
    if (obj->IsA<TGStretchedPt>() || obj->IsA<TGStretchedLongLine>() || obj->IsA<TGStretchedCircle>())
        return MapDilation;
    return 0;
}

std::unique_ptr<TGeoObj> NewMapping(TGeoObjListe* D, int type, TGeoObj* ref, TGeoObj* measure)
{
    if (type == MapInversion)
        return NewGeoObj<TGInversion>(D, ref);
    return NewGeoObj<TGSimiliarity>(D, type, ref, measure);
}

std::unique_ptr<TGeoObj> NewMappedObject(TGeoObjListe* D, Shape shape, TGeoObj* pre, TGeoObj* map)
{
    switch (shape) {
    case Shape::Point: return NewGeoObj<TGMappedPoint>(D, pre, map, false);
    case Shape::Line: return NewGeoObj<TGMappedLine>(D, pre, map, false);
    case Shape::Circle: return NewGeoObj<TGMappedCircle>(D, pre, map, false);
    case Shape::None: break;
    }
    return nullptr;
}

// The mapping obj needs, standing in front of obj.
TGeoObj* SharedMappingFor(TGeoObjListe& D, TGeoObj* obj, int type, TGeoObj* ref, TGeoObj* measure)
{
    const int at = D.IndexOf(obj);
    const int found = FindMappingIndex(D, type, ref, measure);
    if (found > at) {
        D.MoveObject(found, at);   // a mapping behind obj comes in front of it
        return D.Items(at);
    }
    if (found >= 0)
        return D.Items(found);
    TGeoObj* map = D.AppendLoaded(NewMapping(&D, type, ref, measure));
    D.MoveObject(D.IndexOf(map), at);
    return map;
}

// fresh takes obj's children, its place in their parent lists and its place in the list.
void TakeOverPlaceOf(TGeoObjListe& D, TGeoObj* obj, TGeoObj* fresh)
{
    for (int k = obj->Parent.Count() - 1; k >= 0; --k)
        obj->Stops2BeChildOf(obj->Parent[k]);
    for (int i = 0; i < obj->Children.Count(); ++i) {
        TGeoObj* c = obj->Children[i];
        if (c == nullptr)
            continue;
        const int k = c->Parent.IndexOf(obj);
        if (k >= 0)
            c->Parent.Put(k, fresh);
        else
            c->Parent.Add(fresh);
        fresh->Children.Add(c);
    }
    obj->Children.Clear();
    // fresh, appended last, and obj change places.
    D.SwapObjects(D.IndexOf(fresh), D.IndexOf(obj));
}

// obj replaced in the list by its mapped object; obj stays behind it, unlinked, for the caller to
// free.
bool ReplaceOldMappedObject(TGeoObj* obj)
{
    TGeoObjListe* D = obj ? obj->ObjList : nullptr;
    // An older object with a single parent has no mirror, vector or centre to share.
    if (D == nullptr || !D->IsMember(obj) || obj->Parent.Count() < 2)
        return false;
    const Shape shape = ShapeOf(obj);
    TGeoObj* pre = obj->Parent[0];
    TGeoObj* ref = obj->Parent[1];
    if (shape == Shape::None || pre == nullptr || ref == nullptr)
        return false;
    const int type = MapTypeOf(obj, ref);
    if (type == 0)
        return false;
    TGeoObj* measure = obj->Parent.Count() >= 3 ? obj->Parent[2] : nullptr;
    TGeoObj* map = SharedMappingFor(*D, obj, type, ref, measure);
    // Number, name and style are taken before fresh joins the drawing and obj leaves its number
    // first, so that no number is ever shared (a shared number makes every later removal search).
    std::unique_ptr<TGeoObj> made = NewMappedObject(D, shape, pre, map);
    made->GetDataFromOldMappedObj(obj);
    obj->PatchGeoNum(D->GetNextGeoNum());
    TGeoObj* fresh = D->AppendLoaded(std::move(made));
    TakeOverPlaceOf(*D, obj, fresh);
    D->LastValidObjIndex = D->Count() - 1;
    return true;
}

} // namespace

int FindMappingIndex(const TGeoObjListe& D, int mapType, const TGeoObj* refObj, const TGeoObj* measureObj)
{
    const int from = refObj ? D.IndexOf(refObj) + 1 : 0;
    if (from <= 0)
        return -1;
    // A candidate's first parent is refObj, so it stands among refObj's children.
    int found = -1;
    for (int k = 0; k < refObj->Children.Count(); ++k) {
        const TGeoObj* GO = refObj->Children[k];
        if (GO == nullptr || !GO->IsA<TGTransformation>() ||
            static_cast<const TGTransformation*>(GO)->MapType() != mapType || GO->Parent.Count() == 0 ||
            GO->Parent[0] != refObj)
            continue;
        const int at = D.IndexOf(GO);
        if (at < from || at > D.LastValidObjIndex || at <= found)
            continue;
        if (measureObj == nullptr ? GO->Parent.Count() == 1 : GO->Parent.Count() > 1 && GO->Parent[1] == measureObj)
            found = at;
    }
    return found;
}

bool ConvertOldMappedObject(TGeoObj* obj)
{
    if (!ReplaceOldMappedObject(obj))
        return false;
    obj->ObjList->FreeObject(obj);
    return true;
}

int ConvertOldMappedObjects(TGeoObjListe& D)
{
    std::vector<TGeoObj*> old;
    for (int i = 0; i < D.Count(); ++i)
        if (ShapeOf(D.Items(i)) != Shape::None)
            old.push_back(D.Items(i));
    int failed = 0;
    std::vector<TGeoObj*> replaced;
    for (TGeoObj* obj : old) {
        if (ReplaceOldMappedObject(obj)) {
            replaced.push_back(obj);
        } else {
            obj->WriteDataValid(false);
            ++failed;
        }
    }
    // One sweep frees them all: each is unlinked already, its number taken by its successor.
    D.FreeObjects(replaced);
    D.LastValidObjIndex = D.Count() - 1;
    return failed;
}

void RegisterOldMappedConversion()
{
    SetOldMappedConverter(&ConvertOldMappedObjects);
}

} // namespace planora
