// The view transform of the drawing (world centimetres, y up, to screen pixels, y down), the
// output state with its persistent back buffer, and painting in layer order.
#include "model/GeoObjListe.h"

#include "math/MathBasics.h"
#include "model/ModelTexts.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"

#include <cmath>

namespace planora {

namespace {
TGeoObjListe::CoordSysFactory g_coordSysFactory = nullptr;

bool IsUsableScale(double s)
{
    return std::isfinite(s) && std::abs(s) > Eps;
}

// The device scale: the screen's pixels per centimetre, or 96 dpi when the screen is unknown.
double DeviceScale(double screen)
{
    return IsUsableScale(screen) ? std::abs(screen) : 96.0 / 2.54;
}
} // namespace

void TGeoObjListe::SetCoordSysFactory(CoordSysFactory factory) noexcept
{
    g_coordSysFactory = factory;
}

// ===== coordinates =====

void TGeoObjListe::GetWinCoords(double x, double y, int& wx, int& wy) const
{
    wx = ClampedRound(x * Fe1x + FWindowOrigin.x);
    wy = ClampedRound(y * Fe2y + FWindowOrigin.y);
}

void TGeoObjListe::GetFWinCoords(double x, double y, double& wx, double& wy) const
{
    wx = x * Fe1x + FWindowOrigin.x;
    wy = y * Fe2y + FWindowOrigin.y;
}

void TGeoObjListe::GetLogCoords(double x, double y, double& lx, double& ly) const
{
    lx = (x - FWindowOrigin.x) / Fe1x;
    ly = (y - FWindowOrigin.y) / Fe2y;
}

bool TGeoObjListe::LogWinContains(double x, double y) const
{
    return FxMin <= x && x <= FxMax && FyMin <= y && y <= FyMax;
}

int TGeoObjListe::LogWinKnows(double x, double y) const
{
    const double d = std::hypot(x - FxLWC, y - FyLWC);
    if (d < FLWrad)
        return 1;
    return d < 2.0 * FLWrad ? 0 : -1;
}

double TGeoObjListe::GetMaxCurveLength() const
{
    return 8.0 * ((FxMax - FxMin) + (FyMax - FyMin));
}

// ===== view changes =====

bool TGeoObjListe::InitScale(double new_ppcmx, double new_ppcmy, TPoint newOri, const TRect& newRect)
{
    const bool usable = IsUsableScale(new_ppcmx) && IsUsableScale(new_ppcmy);
    if (usable) {
        Fe1x = new_ppcmx;
        Fe2y = -std::abs(new_ppcmy);
    } else if (!IsUsableScale(Fe1x) || !IsUsableScale(Fe2y)) {
        Fe1x = DeviceScale(Settings().ScreenPixPerCmX);
        Fe2y = -DeviceScale(Settings().ScreenPixPerCmY);
    }
    Fe1y = 0.0;
    Fe2x = 0.0;
    FWindowOrigin = newOri;
    FWindowRect = newRect;
    UpdateWindowData();
    return usable;
}

void TGeoObjListe::UpdateWindowData()
{
    GetLogCoords(FWindowRect.Left, FWindowRect.Top, FxMin, FyMax);
    GetLogCoords(FWindowRect.Right, FWindowRect.Bottom, FxMax, FyMin);
    FxLWC = (FxMin + FxMax) / 2.0;
    FyLWC = (FyMin + FyMax) / 2.0;
    FLWrad = std::hypot(FxMax - FxLWC, FyMax - FyLWC);
    FScale = 1.0;
    FFontScale = 0.0;
    FPixDist = std::abs(1.0 / Fe1x);
    yAspect = std::abs(Fe2y / Fe1x);
    if (FOutPutStatus == TOutputStatus::outScreen && m_backBuffer)
        ResizeBackBuffer();
}

void TGeoObjListe::WriteWindowOrigin(TPoint P)
{
    if (P == FWindowOrigin)
        return;
    FWindowOrigin = P;
    UpdateWindowData();
    // Number objects and free text boxes keep their place on the screen.
    for (int i = 5; i <= LastValidObjIndex; ++i) {
        TGeoObj* GO = Items(i);
        if (GO->IsKindOf("TGNumber") || (GO->IsKindOf("TGComment") && GO->Parent.IsEmpty()))
            GetLogCoords(GO->scrx, GO->scry, GO->X, GO->Y);
    }
    UpdateAllObjects();
}

void TGeoObjListe::WriteWindowRect(const TRect& R)
{
    if (R == FWindowRect || R == TRect{})
        return;
    FWindowRect = R;
    if (FOutPutStatus == TOutputStatus::outScreen && m_backBuffer && ResizeBackBuffer()) {
        m_backBuffer->SetBrush(TBrush{BackgroundColor, bsSolid});
        m_backBuffer->FillRect(TRect{0, 0, m_backImage.width(), m_backImage.height()});
    }
    UpdateWindowData();
    UpdateAllObjects();
}

void TGeoObjListe::Slide(int dxm, int dym)
{
    SetDraggedObj(Count() > 0 ? Items(0) : nullptr);
    WriteWindowOrigin(TPoint{FWindowOrigin.x + dxm, FWindowOrigin.y + dym});
}

void TGeoObjListe::Move2UpperLeft(const TRect& R)
{
    if (R.Left > 0 || R.Top > 0)
        WriteWindowOrigin(TPoint{FWindowOrigin.x - R.Left, FWindowOrigin.y - R.Top});
}

bool TGeoObjListe::RescaleCoordSys(double ppcmX, double ppcmY)
{
    if (!IsUsableScale(ppcmX) || !IsUsableScale(ppcmY))
        return false;
    Fe1x = ppcmX;
    Fe2y = -std::abs(ppcmY);
    UpdateWindowData();
    Settings().PixPerCmX = std::abs(Fe1x);
    Settings().PixPerCmY = std::abs(Fe2y);
    for (int i = 0; i <= LastValidObjIndex; ++i) {
        TGeoObj* GO = Items(i);
        if (GO->IsKindOf("TGNumber") || GO->IsKindOf("TGSetsquare"))
            GO->Rescale();
        else
            GO->UpdateParams();
    }
    return true;
}

bool TGeoObjListe::RescaleDrawing(double k)
{
    if (!IsUsableScale(k) || !IsUsableScale(k * Fe1x) || !IsUsableScale(k * Fe2y))
        return false;
    SetDraggedObj(nullptr);
    const int CX = FWindowRect.Left + (FWindowRect.Right - FWindowRect.Left) / 2;
    const int CY = FWindowRect.Bottom + (FWindowRect.Top - FWindowRect.Bottom) / 2;
    const TPoint ori{CX + Round(k * (FWindowOrigin.x - CX)), CY + Round(k * (FWindowOrigin.y - CY))};
    InitScale(k * Fe1x, k * Fe2y, ori, FWindowRect);
    Settings().PixPerCmX = std::abs(Fe1x);
    Settings().PixPerCmY = std::abs(Fe2y);
    if (std::abs(k - 1.0) > Eps)
        for (const auto& item : m_items)
            item->Rescale();
    return true;
}

void TGeoObjListe::InitCoordSys(int ixs0, int iys0, const TRect& iNewWinRect, int iType, bool iis_visible)
{
    InitScale(Settings().ScreenPixPerCmX, Settings().ScreenPixPerCmY, TPoint{ixs0, iys0}, iNewWinRect);
    if (Count() == 0 || !Items(0)->IsKindOf("TGOrigin")) {
        if (g_coordSysFactory)
            g_coordSysFactory(*this, iType, iis_visible);
        return;
    }
    if (Count() <= 5) {
        // The window origin carries the screen position; the origin object stays at world (0, 0).
        Items(0)->X = 0.0;
        Items(0)->Y = 0.0;
        for (int i = 0; i < Count(); ++i)
            Items(i)->UpdateParams();
        IsDirty = false;
    }
}

// ===== output state and back buffer =====

bool TGeoObjListe::ResizeBackBuffer()
{
    const int w = FWindowRect.Width();
    const int h = FWindowRect.Height();
    if (w <= 0 || h <= 0) {
        FreeBackBuffer();
        return false;
    }
    if (m_backBuffer && m_backImage.width() == w && m_backImage.height() == h)
        return true;
    // An export draws into its own canvas meanwhile: only a target that was the screen follows.
    const bool screenTarget = FTargetCanvas == nullptr || FTargetCanvas == FActCanvas ||
                              FTargetCanvas == m_backBuffer.get();
    m_backBuffer.reset();   // the painter must end before the image changes
    m_backImage = QImage(w, h, QImage::Format_RGB32);
    if (m_backImage.isNull()) {
        FreeBackBuffer();
        return false;
    }
    m_backImage.fill(ToQColor(BackgroundColor));
    m_backBuffer = std::make_unique<TPainterCanvas>(m_backImage);
    if (screenTarget)
        FTargetCanvas = m_backBuffer.get();
    return true;
}

void TGeoObjListe::FreeBackBuffer()
{
    m_backBuffer.reset();
    m_backImage = QImage();
    if (FDoubleBuffered) {
        FDoubleBuffered = false;
        FTargetCanvas = FActCanvas;
    }
}

void TGeoObjListe::WriteIsDoubleBuffered(bool On)
{
    if (On == FDoubleBuffered)
        return;
    if (On) {
        FDoubleBuffered = true;
        if (!ResizeBackBuffer())
            FreeBackBuffer();   // paints directly
    } else {
        FreeBackBuffer();
        FDoubleBuffered = false;
        FTargetCanvas = FActCanvas;
    }
    UpdateWindowData();
}

void TGeoObjListe::WriteOutputStatus(TOutputStatus S)
{
    if (S == FOutPutStatus)
        return;
    FOutPutStatus = S;
    WriteIsDoubleBuffered(S == TOutputStatus::outScreen && UseDoubleBuffer);
    FTargetCanvas = m_backBuffer ? m_backBuffer.get() : FActCanvas;
}

void TGeoObjListe::FlushBackBuffer()
{
    if (FDoubleBuffered && m_backBuffer && FActCanvas)
        FActCanvas->Draw(0, 0, m_backImage);
}

void TGeoObjListe::DrawLogo()
{
    if (FLogo && FTargetCanvas)
        FTargetCanvas->Draw(-50, FWindowRect.Bottom - FLogo->height(), *FLogo);
}

// ===== painting =====

namespace {
enum PaintLayer { LayerPicture, LayerArea, LayerCoSys, LayerAngle, LayerText, LayerLine, LayerOther, LayerSetsquare, LayerCount };

int LayerOf(const TGeoObj* GO)
{
    if (GO->IsKindOf("TGSetsquare"))
        return LayerSetsquare;
    if (GO->IsKindOf("TGImage"))
        return LayerPicture;
    if (GO->IsKindOf("TGArea"))
        return LayerArea;
    if (GO->IsKindOf("TGAngle"))
        return LayerAngle;
    if (GO->IsKindOf("TGNumber") || GO->IsKindOf("TGTextObj"))
        return LayerText;
    if (GO->IsKindOf("TGLine"))
        return LayerLine;
    return LayerOther;
}
} // namespace

std::vector<TGeoObj*> TGeoObjListe::BuildPaintList(int Last2Draw)
{
    Last2Draw = std::min(Last2Draw, Count() - 1);
    std::vector<TGeoObj*> layers[LayerCount];
    // Each candidate is flagged and taken only while its flag is set, so it is painted once.
    for (int i = 0; i <= Last2Draw; ++i)
        Items(i)->flag = true;
    for (int i = 0; i <= Last2Draw; ++i) {
        TGeoObj* GO = Items(i);
        if (!GO->flag)
            continue;
        GO->flag = false;
        if (i < 5) {
            layers[LayerCoSys].push_back(GO);
            continue;
        }
        const ClassInfo* info = &GO->GetClassInfo();
        auto it = m_layerCache.find(info);
        const int layer = it != m_layerCache.end() ? it->second : (m_layerCache[info] = LayerOf(GO));
        layers[layer].push_back(GO);
    }
    std::vector<TGeoObj*> list;
    list.reserve(static_cast<size_t>(std::max(Last2Draw + 1, 0)));
    for (const auto& layer : layers)
        list.insert(list.end(), layer.begin(), layer.end());
    for (TGeoObj* GO : list)
        GEO_ASSERT(!GO->flag, "GeoTypes", "Unexpected object flag found !");
    return list;
}

void TGeoObjListe::DrawFirstObjects(int Last2Draw, bool ClearBack)
{
    TCanvas* canvas = FTargetCanvas;
    if (canvas == nullptr)
        return;
    if (ClearBack) {
        canvas->SetBrush(TBrush{BackgroundColor, bsSolid});
        canvas->SetPen(TPen{BackgroundColor, 1, psSolid});
        if (FDoubleBuffered && m_backBuffer)
            canvas->FillRect(TRect{0, 0, m_backImage.width(), m_backImage.height()});
        else
            canvas->FillRect(FWindowRect);
    }
    if (ShowingCRText) {
        DrawTempText(CRText, 12, 10, 10);
    } else {
        for (TGeoObj* GO : BuildPaintList(Last2Draw))
            GO->DrawIt();
    }
    DrawLogo();
    FlushBackBuffer();
}

void TGeoObjListe::DrawTempText(const QStringList& sl, int fsize, int posx, int posy)
{
    TCanvas* canvas = FTargetCanvas;
    if (canvas == nullptr)
        return;
    canvas->SetBrush(TBrush{clWhite, bsSolid});
    TFont font = StartFont;
    font.Size = fsize;
    font.Color = clBlack;
    canvas->SetFont(font);
    for (const QString& line : sl) {
        canvas->TextOut(posx, posy, line);
        posy += canvas->TextMetrics().Height;
    }
    FlushBackBuffer();
}

void TGeoObjListe::Export_To(TCanvas& OutCanvas, const TRect& ClipRect, double ScaleF)
{
    GlobalSettings& set = Settings();
    TCanvas* savedTarget = FTargetCanvas;
    const double saved_e1x = Fe1x, saved_e2y = Fe2y;
    const TPoint savedOrigin = FWindowOrigin;
    const TRect savedRect = FWindowRect;
    const int savedRadius = set.PointRadius;
    const double savedPpcmX = set.PixPerCmX, savedPpcmY = set.PixPerCmY;
    const bool scaled = std::abs(ScaleF - 1.0) > Eps && IsUsableScale(ScaleF);
    auto restore = [&] {
        FTargetCanvas = savedTarget;
        FScale = 1.0;
        set.PixPerCmX = savedPpcmX;
        set.PixPerCmY = savedPpcmY;
        if (scaled) {
            set.PointRadius = savedRadius;
            InitScale(saved_e1x, saved_e2y, savedOrigin, savedRect);
            UpdateAllObjects();
        }
    };
    try {
        FTargetCanvas = &OutCanvas;
        if (savedTarget)
            OutCanvas.SetFont(savedTarget->Font());
        if (scaled) {
            set.PixPerCmX *= ScaleF;
            set.PixPerCmY *= ScaleF;
            set.PointRadius = Round(set.PointRadius * ScaleF);
            InitScale(Fe1x * ScaleF, Fe2y * ScaleF,
                      TPoint{Round(FWindowOrigin.x * ScaleF), Round(FWindowOrigin.y * ScaleF)}, ClipRect);
            FScale = ScaleF;
            UpdateAllObjects();
        }
        for (TGeoObj* GO : BuildPaintList(LastValidObjIndex))
            GO->DrawForOutput();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace planora
