/*
 * Gives the model tests small drawable objects and a drawing to put them in. SetUp builds the list
 * on an offscreen canvas; objects added to it work out a position in UpdateParams from parents,
 * offset or mouse and turn it into the screen coordinates that DrawIt and EraseIt paint at.
 * Updates and paints are logged by object number in one journal shared by the whole process, which
 * SetUp clears. TearDown checks the links before it takes the drawing apart.
 */
#include "ModelTestClasses.h"

#include "platform/Settings.h"

#include <cmath>

namespace modeltest {

Journal& TheJournal()
{
    static Journal journal;
    return journal;
}

// Parents and offset must be in place before UpdateParams, which computes the position from them.
void TestObj::Init(TGeoObjListe* list, bool visible, std::initializer_list<TGeoObj*> parents, double idx, double idy)
{
    TGeoObj::Init(list, visible);
    for (TGeoObj* p : parents)
        BecomesChildOf(p);
    dx = idx;
    dy = idy;
    if (list)
        UpdateParams();
}

void TestObj::UpdateParams()
{
    ++updateCount;
    TheJournal().updates.push_back(GeoNum());
    // Only a free object follows the mouse; one with parents keeps to them even while dragged.
    if (ObjList && ObjList->DraggedObj() == this && Parent.IsEmpty()) {
        X = ObjList->LastLogMouseX();
        Y = ObjList->LastLogMouseY();
    } else if (!Parent.IsEmpty()) {
        double sx = 0.0, sy = 0.0;
        bool valid = true;
        for (int i = 0; i < Parent.Count(); ++i) {
            sx += Parent[i]->X;
            sy += Parent[i]->Y;
            valid = valid && Parent[i]->DataValid();
        }
        // Mean of the parents plus offset: parents at x 1 and 3 with dx 0.5 give 2.5. The result
        // is stored even if a parent is invalid.
        X = sx / Parent.Count() + dx;
        Y = sy / Parent.Count() + dy;
        if (!valid || failing) {
            WriteDataValid(false);
            return;
        }
    } else {
        X = dx + m_ani;
        Y = dy;
    }
    if (failing) {
        WriteDataValid(false);
        return;
    }
    WriteDataValid(true);
    UpdateScreenCoords();
}

// The base update sets the validity anew, so the earlier state is saved first and put back
// afterwards.
void TGImage::UpdateParams()
{
    const bool valid = DataValid();
    TestObj::UpdateParams();
    WriteDataValid(valid);
}

bool TestObj::HasSameDataAs(const TGeoObj* GO) const
{
    if (Parent.IsEmpty() || !TGeoObj::HasSameDataAs(GO))
        return false;
    // The cast needs GO to be a TestObj, so the base comparison has to come first.
    const auto* other = static_cast<const TestObj*>(GO);
    return other->dx == dx && other->dy == dy;
}

void TestObj::UpdateScreenCoords()
{
    if (ObjList == nullptr)
        return;
    ObjList->GetWinCoords(X, Y, scrx, scry);
    SetDataCanShow(ObjList->LogWinContains(X, Y));
}

void TestObj::DrawIt()
{
    if (!IsVisible())
        return;
    TheJournal().draws.push_back(GeoNum());
    PrepareDrawing(true);
    TCanvas* c = ObjList->TargetCanvas();
    c->SetBrush(TBrush{c->Pen().Color, bsSolid});
    const int r = IsA<TGArea>() || IsA<TGImage>() ? 40 : 3;
    c->Rectangle(scrx - r, scry - r, scrx + r, scry + r);
}

void TestObj::EraseIt()
{
    if (!IsVisible())
        return;
    TheJournal().erases.push_back(GeoNum());
    PrepareDrawing(false);
    TCanvas* c = ObjList->TargetCanvas();
    // Must match the half width in DrawIt, or the erased square would not cover the painted one.
    const int r = IsA<TGArea>() || IsA<TGImage>() ? 40 : 3;
    c->Rectangle(scrx - r, scry - r, scrx + r, scry + r);
}

double TestObj::Dist(double xm, double ym)
{
    LastDist = std::hypot(xm - X, ym - Y);
    return LastDist;
}

// Stores the value and lets the objects in DragList recompute; this object moves only if it is in
// that list too.
void TestObj::WriteAniValue(double V)
{
    m_ani = V;
    if (ObjList)
        for (int i = 0; i < ObjList->DragList.Count(); ++i)
            ObjList->DragList[i]->UpdateParams();
}

void TestObj::SetAniParams(double /*vmin*/, double vact, double /*vmax*/, double vstep)
{
    m_ani = vact;
    FAniStep = vstep;
}

bool TestObj::IsLineBound(TGeoObj*& TL) const
{
    TL = carrier;
    return carrier != nullptr;
}

// Does not call the base version: the first parent places the label, and the mean-plus-offset rule
// is skipped.
void TGName::UpdateParams()
{
    ++updateCount;
    TheJournal().updates.push_back(GeoNum());
    if (!Parent.IsEmpty())
        Parent[0]->UpdateNameCoordsIn(this);
    UpdateScreenCoords();
}

void AddCoordSystem(TGeoObjListe& list, bool visible)
{
    TGeoObj* O = Add<TGOrigin>(list, {}, visible);
    TGeoObj* x = Add<TGAxis>(list, {O}, visible, 1.0, 0.0);
    TGeoObj* y = Add<TGAxis>(list, {O}, visible, 0.0, 1.0);
    Add<TGaugePoint>(list, {x}, visible);
    Add<TGaugePoint>(list, {y}, visible);
}

void ModelTest::SetUp()
{
    ResetSettings();
    Settings().ScreenPixPerCmX = 40.0;
    Settings().ScreenPixPerCmY = 40.0;
    Settings().PixPerCmX = 40.0;
    Settings().PixPerCmY = 40.0;
    RegisterGeoClasses();
    TheJournal().Clear();
    screen = QImage(400, 300, QImage::Format_RGB32);
    screen.fill(Qt::white);
    screenCanvas = std::make_unique<TPainterCanvas>(screen);
    list = std::make_unique<TGeoObjListe>(nullptr, screenCanvas.get(), TRect{0, 0, 400, 300});
    list->InitScale(40.0, 40.0, TPoint{200, 150}, TRect{0, 0, 400, 300});
}

void ModelTest::TearDown()
{
    if (list)
        ExpectSound();
    // The list was given a plain pointer to the canvas, so it goes first.
    list.reset();
    screenCanvas.reset();
    ResetSettings();
}

} // namespace modeltest
