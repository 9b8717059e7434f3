// The view transform of the drawing (world centimetres, y up, to screen pixels, y down), the
// output state with its persistent back buffer, and painting in layer order.
#include "model/GeoObjListe.h"

#include "math/MathBasics.h"
#include "model/GComment.h"
#include "model/GNumber.h"
#include "model/GTextObj.h"
#include "model/ModelTexts.h"
#include "platform/LongWork.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Random.h"
#include "platform/ScopedChange.h"
#include "platform/Settings.h"
#include "support/DrawPrimitives.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace planora {

namespace {
TGeoObjListe::CoordSysFactory g_coordSysFactory = nullptr;

// From Eps up to its reciprocal. Finer than that a pixel is below the smallest distance the
// drawing tells apart, and far finer the window's squared radius underflows to zero, so that no
// line and no point is found inside the window (a window 1e-300 wide drew neither axes nor grid).
bool IsUsableScale(double s)
{
    return std::isfinite(s) && std::abs(s) > Eps && std::abs(s) < 1.0 / Eps;
}

// The device scale: the screen's pixels per centimetre, or 96 dpi when the screen is unknown.
double DeviceScale(double screen)
{
    return IsUsableScale(screen) ? std::abs(screen) : 96.0 / 2.54;
}

// The bit patterns of positive doubles are ordered as their values.
std::int64_t Bits(double m) { return std::bit_cast<std::int64_t>(m); }
double Magnitude(std::int64_t bits) { return std::bit_cast<double>(bits); }

// Narrows the patterns [lo, hi] of scale magnitudes m to those for which the corner d / m is
// written as c (d carries the scale's sign). The written corner moves monotonously with m, so two
// bisections over the patterns find where it equals c: 64 steps each at most.
void NarrowToCorner(double d, double c, std::int64_t& lo, std::int64_t& hi)
{
    if (d == 0.0 || lo > hi)
        return;   // the corner is the origin whatever the scale
    const auto before = [&](std::int64_t b) {
        const double w = AsWritten(d / Magnitude(b));
        return d > 0 ? w > c : w < c;
    };
    const auto after = [&](std::int64_t b) {
        const double w = AsWritten(d / Magnitude(b));
        return d > 0 ? w < c : w > c;
    };
    std::int64_t a = lo, z = hi + 1;   // the first pattern not before c
    while (a < z) {
        const std::int64_t mid = a + (z - a) / 2;
        if (before(mid))
            a = mid + 1;
        else
            z = mid;
    }
    const std::int64_t first = a;
    a = lo - 1;
    z = hi;   // the last pattern not after c
    while (a < z) {
        const std::int64_t mid = a + (z - a + 1) / 2;
        if (after(mid))
            z = mid - 1;
        else
            a = mid;
    }
    lo = std::max(lo, first);
    hi = std::min(hi, a);
}
} // namespace

double AsWritten(double x)
{
    double v = x;
    return std::isfinite(x) && TryStrToFloat(FloatToStr(x, QLatin1Char('.')), v, QLatin1Char('.')) ? v : x;
}

double ScaleOfWrittenCorners(double p1, double p2, double o, double c1, double c2)
{
    const double s0 = (p2 - p1) / (c2 - c1);
    if (!IsUsableScale(s0))
        return s0;
    if (AsWritten((p1 - o) / s0) == c1 && AsWritten((p2 - o) / s0) == c2)
        return s0;
    const double sign = s0 < 0 ? -1.0 : 1.0;
    const double m0 = std::abs(s0);
    // The scales that write these corners lie within a few units of the last digit around s0.
    std::int64_t lo = Bits(m0 / 2), hi = Bits(m0 * 2);
    NarrowToCorner(sign * (p1 - o), c1, lo, hi);
    NarrowToCorner(sign * (p2 - o), c2, lo, hi);
    if (lo > hi)
        return s0;
    return sign * Magnitude(std::clamp(Bits(m0), lo, hi));
}

void TGeoObjListe::SetCoordSysFactory(CoordSysFactory factory) noexcept
{
    g_coordSysFactory = factory;
}

// ===== coordinates =====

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

bool TGeoObjListe::ShowInWindow(const TRect& R)
{
    const auto view = [this] { return std::tuple(Fe1x, Fe2y, FWindowOrigin, FWindowRect, FxMin, FxMax, FyMin, FyMax); };
    const auto before = view();
    InitScale(Fe1x, Fe2y, FWindowOrigin, R);
    return view() != before;
}

void TGeoObjListe::UpdateWindowData()
{
    const auto asFileHoldsIt = [](double p1, double p2, double o, double s) {
        const double kept = ScaleOfWrittenCorners(p1, p2, o, AsWritten((p1 - o) / s), AsWritten((p2 - o) / s));
        return IsUsableScale(kept) && (kept < 0) == (s < 0) ? kept : s;
    };
    if (IsUsableScale(Fe1x) && IsUsableScale(Fe2y) && FWindowRect.Right != FWindowRect.Left &&
        FWindowRect.Bottom != FWindowRect.Top) {
        Fe1x = asFileHoldsIt(FWindowRect.Left, FWindowRect.Right, FWindowOrigin.x, Fe1x);
        Fe2y = asFileHoldsIt(FWindowRect.Top, FWindowRect.Bottom, FWindowOrigin.y, Fe2y);
    }
    GetLogCoords(FWindowRect.Left, FWindowRect.Top, FxMin, FyMax);
    GetLogCoords(FWindowRect.Right, FWindowRect.Bottom, FxMax, FyMin);
    FxLWC = (FxMin + FxMax) / 2.0;
    FyLWC = (FyMin + FyMax) / 2.0;
    FLWrad = std::hypot(FxMax - FxLWC, FyMax - FyLWC);
    FScale = 1.0;
    FPixDist = std::abs(1.0 / Fe1x);
    yAspect = std::abs(Fe2y / Fe1x);
    if (FOutPutStatus == TOutputStatus::outScreen && FDoubleBuffered && !m_viewLent)
        ResizeBackBuffer();
}

void TGeoObjListe::WriteWindowOrigin(TPoint P)
{
    if (P == FWindowOrigin)
        return;
    FWindowOrigin = P;
    UpdateWindowData();
    // Number objects and free text boxes keep their place on the screen.
    for (int i = CoSysCount(); i <= LastValidObjIndex; ++i) {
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
    SetDraggedObj(CoSysCount() > 0 ? Items(0) : nullptr);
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
    const RefreshScope refresh(*this);
    const TermWorkScope update(&Terms());
    for (int i = 0; i <= LastValidObjIndex; ++i) {
        TGeoObj* GO = Items(i);
        if (GO->IsKindOf("TGNumber") || GO->IsKindOf("TGSetsquare"))
            GO->Rescale();
        else
            UpdateWithinBudget(GO);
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
    const TermWorkScope update(&Terms());
    if (std::abs(k - 1.0) > Eps)
        for (const auto& item : Store())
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
    if (!m_backBuffer || (m_backImage.width() == w && m_backImage.height() == h))
        return true;   // a missing buffer is made at the window's size when first painted into
    return MakeBackBuffer(w, h);
}

bool TGeoObjListe::EnsureBackBuffer()
{
    if (!FDoubleBuffered)
        return false;
    if (m_backBuffer)
        return true;
    return MakeBackBuffer(FWindowRect.Width(), FWindowRect.Height());
}

bool TGeoObjListe::MakeBackBuffer(int w, int h)
{
    // An export draws into its own canvas meanwhile: only a target that was the screen follows.
    const bool screenTarget = FTargetCanvas == nullptr || FTargetCanvas == FActCanvas ||
                              FTargetCanvas == m_backBuffer.get();
    m_backBuffer.reset();   // the painter must end before the image changes
    m_backImage = QImage(w, h, QImage::Format_RGB32);
    if (m_backImage.isNull()) {
        FreeBackBuffer();   // paints directly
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
        ResizeBackBuffer();   // an empty window paints directly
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

namespace {

} // namespace

bool TGeoObjListe::CountRefusedPaint() const noexcept
{
    if (!m_painting)
        return false;
    ++m_workTally.paintsRefused;
    return true;
}

void TGeoObjListe::FlushBackBuffer()
{
    // The paint under way ends with the copy.
    if (CountRefusedPaint())
        return;
    if (m_screenStale)
        Repaint();   // ends with the copy
    else
        CopyBackBufferToScreen();
}

void TGeoObjListe::CopyBackBufferToScreen()
{
    if (FActCanvas && EnsureBackBuffer())
        FActCanvas->Draw(0, 0, m_backImage);
}

bool TGeoObjListe::TargetIsScreen() const
{
    return FTargetCanvas != nullptr &&
           (FTargetCanvas == FActCanvas || (m_backBuffer && FTargetCanvas == m_backBuffer.get()));
}

void TGeoObjListe::NoteScreenErase()
{
    if (!TargetIsScreen() || m_screenStale)
        return;
    m_screenStale = true;
    // An erase that no flush follows (hiding an object, say) would leave the window showing the
    // object, or without a back buffer what the background colour cut into the objects under it,
    // until some later repaint: the host brings the screen up to date once the command is done.
    PostHostMessage(HostWinHandle, MSG_GEO_COMMAND, NC_REFRESH, RF_DRAWING_ERASED);
}

bool TGeoObjListe::HiddenByBlinking(const TGeoObj* GO) const
{
    return m_blinkCycling && !IsBlinkOn && GO->IsBlinking();
}

void TGeoObjListe::DrawLogo()
{
    if (!FLogo)
        return;
    if (TCanvas* canvas = TargetCanvas())
        canvas->Draw(-50, FWindowRect.Bottom - FLogo->height(), *FLogo);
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
    const int coSys = CoSysCount();
    std::vector<TGeoObj*> layers[LayerCount];
    // Each candidate is flagged and taken only while its flag is set, so it is painted once.
    for (int i = 0; i <= Last2Draw; ++i)
        Items(i)->flag = true;
    for (int i = 0; i <= Last2Draw; ++i) {
        TGeoObj* GO = Items(i);
        if (!GO->flag)
            continue;
        GO->flag = false;
        if (i < coSys) {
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
    TCanvas* canvas = TargetCanvas();
    if (canvas == nullptr || CountRefusedPaint())
        return;
    const TScopedSet painting(m_painting, true);
    // Whatever a paint evaluates shares the bound of the update it shows.
    const TermWorkScope work(&Terms(), nullptr, TermWorkKind::Paint);
    const bool screen = TargetIsScreen();
    if (ClearBack || (screen && m_screenStale)) {
        canvas->SetBrush(TBrush{BackgroundColor, bsSolid});
        canvas->SetPen(TPen{BackgroundColor, 1, psSolid});
        if (FDoubleBuffered && m_backBuffer)
            canvas->FillRect(TRect{0, 0, m_backImage.width(), m_backImage.height()});
        else
            canvas->FillRect(FWindowRect);
        // Painted from scratch now: a flush that an object's drawing asks for copies, it does
        // not start the paint again.
        if (screen)
            m_screenStale = false;
    }
    if (ShowingCRText) {
        DrawTempText(CRText, 12, 10, 10);
    } else {
        for (TGeoObj* GO : BuildPaintList(Last2Draw))
            if (!screen || !HiddenByBlinking(GO)) {
                ++m_workTally.objectsDrawn;
                GO->DrawIt();
            }
    }
    DrawLogo();
    if (screen)
        m_screenStale = false;
    CopyBackBufferToScreen();
}

void TGeoObjListe::DrawTempText(const QStringList& sl, int fsize, int posx, int posy)
{
    TCanvas* canvas = TargetCanvas();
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
    CopyBackBufferToScreen();
}

void TGeoObjListe::Export_To(TCanvas& OutCanvas, const TRect& ClipRect, double ScaleF, bool OwnView)
{
    GlobalSettings& set = Settings();
    TCanvas* savedTarget = TargetCanvas();
    const double saved_e1x = Fe1x, saved_e2y = Fe2y;
    const TPoint savedOrigin = FWindowOrigin;
    const TRect savedRect = FWindowRect;
    const int savedRadius = set.PointRadius;
    const double savedPpcmX = set.PixPerCmX, savedPpcmY = set.PixPerCmY;
    const bool scaled = std::abs(ScaleF - 1.0) > Eps && IsUsableScale(ScaleF);
    const bool ownView = scaled || (OwnView && IsUsableScale(ScaleF));
    auto restore = [&] {
        m_viewLent = false;
        FTargetCanvas = savedTarget;
        FScale = 1.0;
        set.PixPerCmX = savedPpcmX;
        set.PixPerCmY = savedPpcmY;
        if (ownView) {
            set.PointRadius = savedRadius;
            InitScale(saved_e1x, saved_e2y, savedOrigin, savedRect);
            ComputeBackFromOutput();
        }
    };
    try {
        // The export's view is the screen's for a while: the back buffer keeps its size and
        // picture (and stays the canvas that painting returns to).
        m_viewLent = true;
        FTargetCanvas = &OutCanvas;
        if (savedTarget)
            OutCanvas.SetFont(savedTarget->Font());
        if (ownView) {
            set.PixPerCmX *= ScaleF;
            set.PixPerCmY *= ScaleF;
            set.PointRadius = Round(set.PointRadius * ScaleF);
            InitScale(Fe1x * ScaleF, Fe2y * ScaleF,
                      TPoint{Round(FWindowOrigin.x * ScaleF), Round(FWindowOrigin.y * ScaleF)}, ClipRect);
            FScale = ScaleF;
        }
        DrawOutput(ownView);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TGeoObjListe::ExportScaled_To(TCanvas& OutCanvas, TOutputStatus ops, double x1, double y1, double x2, double y2,
                                   double scale, double aspect)
{
    if (!IsUsableScale(scale) || !IsUsableScale(aspect) || !IsUsableScale(scale * aspect))
        return;
    GlobalSettings& set = Settings();
    const TOutputStatus savedStatus = FOutPutStatus;
    TCanvas* savedTarget = TargetCanvas();
    const double saved_e1x = Fe1x, saved_e2y = Fe2y;
    const TPoint savedOrigin = FWindowOrigin;
    const TRect savedRect = FWindowRect;
    const double savedPpcmX = set.PixPerCmX, savedPpcmY = set.PixPerCmY;
    const int savedRadius = set.PointRadius;
    auto restore = [&] {
        FTargetCanvas = savedTarget;
        set.PixPerCmX = savedPpcmX;
        set.PixPerCmY = savedPpcmY;
        set.PointRadius = savedRadius;
        InitScale(saved_e1x, saved_e2y, savedOrigin, savedRect);   // also ScaleFactor 1
        // Still in the export's status: the text boxes placed from their world position for the
        // export take their screen position from it again. On the screen the screen position is
        // the true one, and the export's would move them.
        ComputeBackFromOutput();
        FOutPutStatus = savedStatus;
    };
    try {
        // The output status field only: the screen's back buffer stays as it is.
        FOutPutStatus = ops;
        FTargetCanvas = &OutCanvas;
        if (savedTarget) {
            TFont font = savedTarget->Font();
            font.Size = ClampedRound(font.Size * scale);
            OutCanvas.SetFont(font);
        }
        set.PixPerCmX *= scale;
        set.PixPerCmY *= scale * aspect;
        set.PointRadius = ClampedRound(set.PointRadius * scale);
        Fe1x *= scale;
        Fe2y *= scale * aspect;
        int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
        GetWinCoords(x1, y1, sx1, sy1);
        GetWinCoords(x2, y2, sx2, sy2);
        // The canvas has no mapping mode of its own: the view is shifted so that the rectangle's
        // first corner lands on the canvas origin.
        const int left = std::min(sx1, sx2), top = std::min(sy1, sy2);
        InitScale(Fe1x, Fe2y, TPoint{FWindowOrigin.x - left, FWindowOrigin.y - top},
                  TRect{0, 0, std::abs(sx2 - sx1), std::abs(sy2 - sy1)});
        FScale = scale * aspect;
        DrawOutput(true);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TGeoObjListe::DrawOutput(bool ownView)
{
    if (ownView)
        for (int i = 0; i <= LastValidObjIndex; ++i)
            Items(i)->KeepScreenView();
    const TermWorkScope output(&Terms());
    (void)Terms().TakeCutObjectNames();   // told after the updates that cut them
    if (ownView)
        UpdateAllObjects();
    // Stopped by the user, what was left uncomputed would be missing: nothing is drawn.
    if (!LongWorkStopped())
        DrawForOutput();
    m_outputCut = Terms().TakeCutObjectNames();
}

void TGeoObjListe::DrawForOutput()
{
    if (CountRefusedPaint())
        return;
    const TScopedSet painting(m_painting, true);
    const std::vector<TGeoObj*> list = BuildPaintList(LastValidObjIndex);
    for (size_t i = 0; i < list.size() && LongWorkStep((long long)i, (long long)list.size()); ++i) {
        ++m_workTally.objectsDrawn;
        list[i]->DrawForOutput();
    }
}

void TGeoObjListe::Copy2Bitmap(QImage& TargetBMP, TPoint UpperLeft)
{
    // What the screen shows once it is up to date, not what an erase left of it.
    if (m_screenStale)
        Repaint();
    if (EnsureBackBuffer()) {
        // The back buffer is what the visible canvas shows.
        const QImage part = m_backImage.copy(UpperLeft.x, UpperLeft.y, TargetBMP.width(), TargetBMP.height());
        TargetBMP = part.convertToFormat(TargetBMP.format());
        return;
    }
    if (FActCanvas == nullptr)
        return;
    for (int y = 0; y < TargetBMP.height(); ++y)
        for (int x = 0; x < TargetBMP.width(); ++x)
            TargetBMP.setPixelColor(x, y, ToQColor(FActCanvas->Pixel(UpperLeft.x + x, UpperLeft.y + y)));
}

void TGeoObjListe::TakeCanvasFrom(TGeoObjListe& source)
{
    if (&source == this)
        return;
    const bool buffered = source.FDoubleBuffered;
    WriteIsDoubleBuffered(false);
    FActCanvas = source.FActCanvas;
    FTargetCanvas = FActCanvas;
    source.WriteIsDoubleBuffered(false);
    source.FActCanvas = nullptr;
    source.FTargetCanvas = nullptr;
    WriteIsDoubleBuffered(buffered);
}

// ===== window objects (number objects and text boxes keep their place on the screen) =====

namespace {
// The screen rectangle of a number object or a text box; empty for every other object.
TRect WinObjRect(const TGeoObj* GO)
{
    if (GO->IsA<TGNumber>())
        return static_cast<const TGNumber*>(GO)->ObjRect;
    if (GO->IsA<TGComment>())
        return static_cast<const TGComment*>(GO)->OutRect;
    return {};
}

bool Meets(const TRect& a, const TRect& b)
{
    return !a.Intersected(b).IsEmpty();
}
} // namespace

int TGeoObjListe::CountWinObjsOutside(const TRect& WinRect, const TRect& ScrRect) const
{
    int I = 0, J = 0;
    for (int i = CoSysCount(); i <= LastValidObjIndex; ++i) {
        const TGeoObj* GO = Items(i);
        const TRect r = WinObjRect(GO);
        if (r.IsEmpty())
            continue;
        const bool boundBox = GO->IsA<TGComment>() && !GO->Parent.IsEmpty();
        if (!boundBox && !Meets(r, ScrRect))
            ++I;
        else if (!Meets(r, WinRect))
            ++J;
    }
    return I > 0 ? I : (J > 0 ? -J : 0);
}

void TGeoObjListe::MoveWinObjsInside(const TRect& TargetRect)
{
    for (int i = CoSysCount(); i <= LastValidObjIndex; ++i) {
        TGeoObj* GO = Items(i);
        const TRect r = WinObjRect(GO);
        if (r.IsEmpty() || Meets(r, TargetRect))
            continue;
        TPoint topLeft{r.Left, r.Top};
        KeepRectInside(TargetRect, r, topLeft);
        GO->MoveToWinPos(topLeft);
    }
    UpdateAllObjects();
}

// ===== conversion of the oldest drawings =====

void TGeoObjListe::VirtualizeCoords()
{
    DragStrategy = DefDragStrategy;
    if (Count() > 0 && Items(0)->IsKindOf("TGOrigin")) {
        TGeoObj* O = Items(0);
        // Without a stored screen point the origin's X, Y hold its pixels on the writer's screen,
        // which are converted like every other stored position.
        const double scale = Settings().LegacyScreenScale;
        const TPoint ori = O->scrx != 0 || O->scry != 0
                               ? TPoint{ClampedRound(O->scrx * scale), ClampedRound(O->scry * scale)}
                               : TPoint{ClampedRound(O->X * scale), ClampedRound(O->Y * scale)};
        FWindowOrigin = ori;
        UpdateWindowData();
        O->X = 0.0;
        O->Y = 0.0;
        for (int i = 1; i < CoSysCount(); ++i)
            Items(i)->VirtualizeCoords();
    } else {
        InitCoordSys(FWindowRect.Left + FWindowRect.Width() / 2, FWindowRect.Top + FWindowRect.Height() / 2,
                     FWindowRect, 0, true);
    }
    for (int i = CoSysCount(); i < Count(); ++i)
        Items(i)->VirtualizeCoords();
}

// ===== fill patterns of new areas =====

bool TGeoObjListe::HasEmptyBorders() const
{
    for (int i = CoSysCount(); i <= LastValidObjIndex; ++i) {
        const TGeoObj* GO = Items(i);
        if (!GO->IsKindOf("TGPolygon") && !GO->IsKindOf("TGCircle"))
            continue;
        bool filled = false;
        for (int k = 0; k < GO->Children.Count() && !filled; ++k)
            filled = GO->Children[k] && GO->Children[k]->IsKindOf("TGArea") && IsValidMember(GO->Children[k]);
        if (!filled)
            return true;
    }
    return false;
}

void TGeoObjListe::GetFreeFillPattern(TColor& col, int& FillStyle) const
{
    // Every new area asks: the drawing is read once, whatever number of pairs is taken.
    constexpr int firstHatch = 2, lastHatch = 7, lastColour = 7;
    std::array<std::array<bool, lastHatch + 1>, lastColour + 1> taken{};
    for (int i = CoSysCount(); i <= LastValidObjIndex; ++i) {
        const TGeoObj* GO = Items(i);
        // The fill is compared first: most objects have none of these, and the class test is dear.
        const int hatch = GO->MyBrushStyle();
        if (hatch < firstHatch || hatch > lastHatch)
            continue;
        for (int k = firstHatch; k <= lastColour; ++k)
            if (StdColours[static_cast<size_t>(k)] == GO->MyColour()) {
                if (GO->IsKindOf("TGPolygon") || GO->IsKindOf("TGArea"))
                    taken[static_cast<size_t>(k)][static_cast<size_t>(hatch)] = true;
                break;
            }
    }
    int first = 2;
    for (int k = 2; k < static_cast<int>(StdColours.size()); ++k)
        if (StdColours[static_cast<size_t>(k)] == col) {
            first = k;
            break;
        }
    for (int k = first; k <= lastColour; ++k)
        for (int hatch = firstHatch; hatch <= lastHatch; ++hatch)
            if (!taken[static_cast<size_t>(k)][static_cast<size_t>(hatch)]) {
                col = StdColours[static_cast<size_t>(k)];
                FillStyle = hatch;
                return;
            }
    col = StdColours[static_cast<size_t>(GlobalRandom().RandomInt(8))];
    FillStyle = 2 + GlobalRandom().RandomInt(6);
}

} // namespace planora
