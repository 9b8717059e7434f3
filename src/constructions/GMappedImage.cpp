// The mapped picture: corners through the mapping, the parallelogram, its hit region and its blit.
#include "constructions/GImage.h"

#include "model/GeoObjListe.h"

#include <unordered_set>

namespace planora {

void TGMappedImage::Init(TGeoObjListe* iObjList, TGeoObj* iPImage, TGeoObj* iTransf, bool iisVisible)
{
    TGeoObj::Init(iObjList, iisVisible);
    SetDefaultLook();
    if (iPImage)
        BecomesChildOf(iPImage);
    if (iTransf)
        BecomesChildOf(iTransf);
    UpdateParams();
    if (iisVisible)
        DrawIt();
}

// Follows the first parents until a picture with its own bitmap is found; for an image of an image
// of a picture that takes two steps. The set of visited objects, which starts with this one, ends
// the walk if the parents form a ring.
const TGImage* TGMappedImage::SourcePicture() const
{
    std::unordered_set<const TGeoObj*> seen{this};
    const TGeoObj* src = Parent.Count() > 0 ? Parent[0] : nullptr;
    while (src && src->IsA<TGImage>() && seen.insert(src).second) {
        const auto* picture = static_cast<const TGImage*>(src);
        if (picture->HasPic())
            return picture;
        src = src->Parent.Count() > 0 ? src->Parent[0] : nullptr;
    }
    return nullptr;
}

const QImage* TGMappedImage::Bitmap() const
{
    const TGImage* source = SourcePicture();
    return source ? source->Picture() : nullptr;
}

bool TGMappedImage::GetVertices(std::array<TFloatPoint, 3>& corners) const
{
    if (!DataValid())
        return false;
    corners = {TFloatPoint{X, Y}, TFloatPoint{X1, Y1}, TFloatPoint{X2, Y2}};
    return true;
}

// Maps three corners of the source picture; the fourth is derived in MappedScreenForm. The object
// is marked not valid first, so each early return leaves it that way.
void TGMappedImage::UpdateParams()
{
    WriteDataValid(false);
    if (Parent.Count() < 2 || Parent[0] == nullptr || !Parent[0]->IsA<TGImage>())
        return;
    const TGTransformation* map = AsTransformation(Parent[1]);
    std::array<TFloatPoint, 3> c;
    if (map == nullptr || Bitmap() == nullptr || !static_cast<TGImage*>(Parent[0])->GetVertices(c))
        return;
    try {
        std::array<TFloatPoint, 3> m;
        // The mapped corners are collected in m and stored only when all three succeed, so a
        // failure at the third does not leave a mixture of old and new corners.
        for (int i = 0; i < 3; ++i)
            if (!map->GetMappedPoint(c[i], m[i]))
                return;
        X = m[0].x;
        Y = m[0].y;
        X1 = m[1].x;
        Y1 = m[1].y;
        X2 = m[2].x;
        Y2 = m[2].y;
        WriteDataValid(true);
        UpdateScreenCoords();
    } catch (const std::exception&) {
        WriteDataValid(false);
    }
}

// Completes the parallelogram with l = c + a - b: a (0,0), b (10,0) and c (10,5) give l (0,5). The
// blit takes a, b and l, whereas the outline and the hit region need all four corners in order
// round the edge.
void TGMappedImage::MappedScreenForm()
{
    const TPoint a = ScreenOf(X, Y), b = ScreenOf(X1, Y1), c = ScreenOf(X2, Y2);
    const TPoint l{c.x + a.x - b.x, c.y + a.y - b.y};
    scrpt = {a, b, l};
    para = {a, b, c, l};
    AreaHnd = QPolygon({QPoint(a.x, a.y), QPoint(b.x, b.y), QPoint(c.x, c.y), QPoint(l.x, l.y)});
}

void TGMappedImage::UpdateScreenCoords() { MappedScreenForm(); }

double TGMappedImage::Dist(double xm, double ym)
{
    // The hit region is kept in screen pixels, so the point is converted first. The result knows
    // only inside (0) and outside (10000), with no graded distance near the edge.
    const TPoint p = ScreenOf(xm, ym);
    LastDist = AreaHnd.containsPoint(QPoint(p.x, p.y), Qt::WindingFill) ? 0.0 : 10000.0;
    return LastDist;
}

bool TGMappedImage::IsNearMouse()
{
    if (ObjList == nullptr)
        return false;
    const TPoint p = ObjList->LastMousePos();
    return AreaHnd.containsPoint(QPoint(p.x, p.y), Qt::WindingFill);
}

bool TGMappedImage::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_MAPPABLE || ClassGroupId == CG_ANY;
}

void TGMappedImage::DrawIt()
{
    if (!IsVisible() || !DataValid() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    TCanvas& canvas = *ObjList->TargetCanvas();
    PrepareDrawing(true);
    if (const QImage* bmp = Bitmap())
        canvas.DrawParallelogram(*bmp, scrpt[0], scrpt[1], scrpt[2]);
    if (ShowsOnlyNow()) {
        // Lightened under the hatch of the silver frame, still recognisable.
        canvas.SetBrush(TBrush{clWhite, bsDiagCross});
        canvas.Polygon({para[0], para[1], para[2], para[3]});
    }
}

void TGMappedImage::EraseIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    // Works on the outline stored by the last MappedScreenForm and does not ask for valid data,
    // unlike DrawIt.
    PrepareDrawing(false);
    ObjList->TargetCanvas()->Polygon({para[0], para[1], para[2], para[3]});
}

void TGMappedImage::UpdateAndRedraw()
{
    // Erasing must come first, because UpdateParams replaces the stored outline and the old place
    // could then no longer be cleared.
    EraseIt();
    UpdateParams();
    DrawIt();
}

void TGMappedImage::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    Menu.Clear();
    Menu.Add(QStringLiteral("Bild verbergen"), CMD_HIDE_OBJECT, [this](int tag) { PopupItemClick(tag); });
}

QString TGMappedImage::GetInfo() const
{
    QString s = QStringLiteral("?  ist ein Abbild von ?");
    InsertNameOf(this, s);
    InsertNameOf(Parent.Count() > 0 ? Parent[0] : nullptr, s);
    return s;
}

} // namespace planora
