#pragma once
// The images of objects under a mapping, as the editor's and the viewer's executors make them:
// points, segments, rays, vectors, arcs and polygons through their mapped points (so the image
// stays an ordinary construction), other lines, circles, conics, loci and pictures through mapped
// objects of their kind, and the trace lines that join a point and its image.
#include <QString>

#include <functional>
#include <memory>

namespace planora {

class TGeoObj;
class TGeoObjListe;
class TGPolygon;
class TGRegPoly;
class TGTransformation;

// Where the two programs differ in the images of circles.
struct TMapImageRules {
    // A plain circle gives a new circle through its traced mapped centre and rim point (else a
    // mapped circle, its two points mapped without trace).
    bool PlainCircleThroughImages = false;
    // From this type on (up to the affine maps, 19) a circle's image is a mapped conic.
    int FirstConicType = 10;
};
[[nodiscard]] TMapImageRules EditorMapImageRules();
[[nodiscard]] TMapImageRules ViewerMapImageRules();

// The mapping of the type over D (and M for rotations and stretches) that the drawing holds, or
// a new one inserted (made true); null when none could be inserted. A translation's vector is
// replaced by its ancestor vector first.
[[nodiscard]] TGTransformation* FindOrMakeMapping(TGeoObjListe& drawing, int type, TGeoObj* D, TGeoObj* M,
                                                  bool& made);

class TMappedImages {
public:
    TMappedImages(TGeoObjListe& drawing, TGTransformation& map, bool traces, TMapImageRules rules);

    // Inserts O's image (and its traces); answers the insertion result of the image. An object
    // the mapping does not apply to gets the not-applicable text through ShowError.
    int MapObject(TGeoObj* O);
    // Shows an error text; the default is the UI service's error box.
    std::function<void(const QString&)> ShowError;

    TGeoObj* MapPoint(TGeoObj* P, bool report);
    TGeoObj* MapPointWithTrace(TGeoObj* P, bool report);
    void AddMappingTrace(TGeoObj* P, TGeoObj* Q);

private:
    TGeoObj* Insert(std::unique_ptr<TGeoObj> image);
    TGeoObj* InsertQuiet(std::unique_ptr<TGeoObj> obj);
    TGeoObj* InsertSide(TGeoObj* A, TGeoObj* B);
    void InsertArea(TGeoObj* boundary);
    void NotApplicable();
    [[nodiscard]] int Type() const;
    void MapCurve(TGeoObj* O);
    void MapStraightLine(TGeoObj* O);
    void MapCircle(TGeoObj* O);
    void MapArc(TGeoObj* O);
    void MapPolygon(TGPolygon* O);
    void MapRegularPolygon(TGRegPoly* O);
    void FillImageLike(TGeoObj* O, TGeoObj* image);

    TGeoObjListe& m_d;
    TGTransformation& m_map;
    bool m_traces;
    TMapImageRules m_rules;
    int m_code = 0;
};

} // namespace planora
