#pragma once
// The option variables and process-wide values of the system as one structure with their start
// values (the values before the settings object reads the INI files). Everything reads them through
// Settings(); tests call ResetSettings() to get the start values back.
#include <QString>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace planora {

struct GlobalSettings {
    // --- user options (INI keys in comments) ---
    std::uint8_t XMLOutputFormat = 2;       // "XMLOutputFormat"
    int PrintFormat = 0;                    // "DruckFormat"
    double PrinterScale = 1.0;              // "DruckerSkalierung"
    double PrinterBorderWidth = 0.0;        // "DruckerRandbreite"
    int ExportBitmapDpi = 0;                // "ExportBitmap_dpi"
    int StartWindowLeft = 80;               // "FensterLinks"
    int StartWindowTop = 80;                // "FensterOben"
    int StartWindowWidth = 480;             // "FensterBreite"
    int StartWindowHeight = 320;            // "FensterHöhe"
    int StartWindowMode = 0;                // "StartFenster"
    bool CanEditOptions = true;             // [NET]
    bool CanSaveOptions = true;             // [NET]
    bool CanChooseMenu = true;              // [NET]
    bool CanEditMenues = true;              // [NET]
    bool UserOptFileInExeDir = false;       // [NET] "UserOptFileInExeDir"
    int MenuProfileNumber = 0;              // "Profilnummer"
    int CatchDistance = 5;                  // "Fangbereich"
    double ZoomFactor = 1.5;                // "ZoomFaktor"
    int PointRadius = 4;                    // "Punktgröße"
    bool AutoNameColour = true;             // "AutoNamenfarbe"
    bool SmartPointCmd = false;             // "Smart_PointCmd"
    bool OrientedAngles = true;             // "Winkelorientierung"
    bool AllAreasSigned = false;            // "AllAreasSigned"
    bool RightAngleDot = false;             // "RechterWinkelPunkt"
    bool FilledAngles = true;               // "GefüllteWinkel"
    // Units are held as reading the INI leaves them, one blank at each end ("4 cm"), also in a
    // first start, which reads no INI, and in the viewer, which reads none at all.
    QString DefLengthUnit = QStringLiteral(" cm ");      // "Längeneinheit"
    QString DefAngleUnit = QStringLiteral(" \u00B0 ");   // "Winkeleinheit"
    QString DefAreaUnit = QStringLiteral(" cm\u00B2 ");  // "Flächeneinheit"
    double AngleEps = 0.5 * std::numbers::pi / 180.0;    // "Winkelgenauigkeit" (degrees in the INI)
    double DistEps = 1e-8;                  // "Distanzgenauigkeit"
    int AngleDecimals = 0;                  // "WinkelDezimalen"
    int LengthDecimals = 3;                 // "LängenDezimalen"
    int AreaDecimals = 2;                   // "FlächenDezimalen"
    int TermDigits = 4;                     // "TermStellenzahl"
    int LineEquationType = 0;               // "GeradenGleichungsTyp"
    bool ShowOkCheckSim = false;            // "Show_OkCheckSim"
    int CoordSysType = 0;                   // "Koordsystem_Typ"
    std::uint32_t CoordSysColour = 8421504; // "Koordsystem_Col" (0x00BBGGRR)
    bool IntLineStylePrn = false;           // "Int_Geradenstil_Prn"
    bool IntCurveStylePrn = false;          // "Int_Kurvenstil_Prn"
    bool HatchedFillPrn = false;            // "HatchedFill_Prn"
    bool UserDefBrushPrn = false;           // "UserDefBrush_Prn"
    bool IntLineStyleClipboard = true;      // "Int_Geradenstil_Clipboard"
    bool IntCurveStyleClipboard = true;     // "Int_Kurvenstil_Clipboard"
    double ClipboardScaleX = 1.0;           // "SkalFaktorX_Clipboard"
    double ClipboardYXAspect = 1.0;         // "YXAspekt_Clipboard"
    bool FrameMeasures = false;             // "MaßeUmrahmen"
    bool NoNamesInConstrText = true;        // "KeineNamenImKonstrText"
    bool PolygonAutoFill = true;            // "PolygonAutoFill"
    bool UseFatCursors = false;             // "Use_Fat_Cursors"
    bool RecursionAllowed = true;           // "Recursion_Allowed"
    bool AutoTraceReflections = true;       // "AutoSpurenBeiAchsenspiegelungen"
    bool AutoTracePointReflections = true;  // "AutoSpurenBeiPunktspiegelungen"
    bool AutoTraceTranslations = true;      // "AutoSpurenBeiVerschiebungen"
    bool AutoTraceRotations = true;         // "AutoSpurenBeiDrehungen"
    bool AutoTraceDilations = true;         // "AutoSpurenBeiStreckungen"
    int DefBasePointStyle = 1;              // "DefBasePointStyle"
    int DefCoordPointStyle = 3;             // "DefCoordPointStyle"
    int DefConstrPointStyle = 0;            // "DefConstrPointStyle"
    int DefNormalLineStyle = 0;             // "DefNormalLineStyle"
    int DefLocLineStyle = 1;                // "DefLocLineStyle"
    int DefLocLineStatus = 3;               // "DefLocLineStatus"
    bool LocLinesDynamic = true;            // bit of "DefLocLineStatus"
    bool LocLinesToStdCurves = false;       // bit of "DefLocLineStatus"
    bool EnvelopesDynamic = true;           // "EnvDynamic"
    bool EnvShowLines = false;              // "EnvShowLines"
    bool EnvShowCurve = true;               // "EnvShowCurve"
    double LocusPointDist = 5.0;            // "OL_Punktabstand"
    int MaxRiemannIntervals = 256;          // "MaxRiemannIntervalCount"
    QString LanguageCode = QStringLiteral("DEU"); // "Sprache" of the global INI file

    // --- process values ---
    bool IsWinNT = true;
    int MaxGDICoord = 32767;
    int MaxEllipseRadius = 3276;
    QString RegisteredViewerPath;
    QString LocalViewerPath;
    int RegisteredViewerVersion = 0;
    int LocalViewerVersion = 0;
    bool RunningInViewer = false;
    QString ViewerVersion;
    QString DrawingProgVersion = QStringLiteral("3.8");
    double PixPerCmX = 0.0;
    double PixPerCmY = 0.0;
    double ScreenPixPerCmX = 0.0;
    double ScreenPixPerCmY = 0.0;
    bool IntLineStyleActive = false;
    bool IntCurveStyleActive = false;
    bool GlobalIniWritable = false;
    int LocusRecState = 0;
    double LegacyScreenScale = 1.0;         // changed by the legacy reader
    // Name labels lay their text out in this size: the text area of the name dialog's edit, which
    // the dialog sets when it is made.
    int NameRenderWidth = 210;
    int NameRenderHeight = 70;
};

// The ranges the dialogs allow for the numeric options, bounds included. A value read from an
// INI file is held to its range as well, whatever the file says: a hand-edited interval count
// of 2000000000 would make every paint of a Riemann sum run for half a minute.
template <typename T>
struct TOptionRange {
    T Low;
    T High;
    [[nodiscard]] constexpr T Clamp(T v) const noexcept { return v < Low ? Low : (v > High ? High : v); }
    [[nodiscard]] constexpr bool Holds(T v) const noexcept { return v >= Low && v <= High; }
    // An integer range where a dialog reads its edit as a real number.
    template <typename U>
    constexpr operator TOptionRange<U>() const noexcept { return {U(Low), U(High)}; }
};
using TIntRange = TOptionRange<int>;
using TRealRange = TOptionRange<double>;

struct TOptionRanges {
    TIntRange PointRadius{1, 10};            // spin edit of the options dialog
    TIntRange CatchDistance{1, 25};
    TRealRange ZoomFactor{1.0, 10.0};
    TRealRange AngleEpsDegrees{0.00001, 10.0};
    TRealRange DistEps{1e-12, 1.0};
    TRealRange LocusPointDist{1.0, 50.0};
    TRealRange ClipboardScale{0.1, 10.0};    // both clipboard factors
    TIntRange LengthDecimals{0, 6};
    TIntRange AngleDecimals{0, 4};
    TIntRange AreaDecimals{0, 5};
    TIntRange MaxRiemannIntervals{256, 64000};
    TIntRange LRUCount{0, 9};
    TIntRange FontSize{6, 60};               // the default font of labels
    TIntRange FontCharSet{0, 255};
    TIntRange PointStyle{0, 9};              // the ten items of the point-shape menu
    TIntRange LineStyle{0, 5};
    TIntRange LocLineStyle{0, 3};
    TIntRange LocLineStatus{0, 32768 + 3};   // the bits 1, 2 and 32768
    TIntRange CoordSysType{0, 2};            // radio groups
    TIntRange StartWindowMode{0, 2};
    TIntRange LineEquationType{0, 1};
    TIntRange PrintFormat{0, 2};
    TIntRange ColourValue{0, 0xFFFFFF};      // 0x00BBGGRR
    TIntRange ExportBitmapDpi{0, 1200};      // 0: the screen's resolution; the largest item
    TIntRange TermDigits{2, 8};              // the term dialog's digits
    TRealRange PrinterScale{0.1, 10.0};      // printer settings
    TRealRange PrinterBorderWidth{0.0, 50.0};
    TIntRange WindowPlace{-32767, 32767};    // the main window's remembered left and top
    TIntRange WindowExtent{0, 32767};        // and its width and height
    TIntRange TextBoxFontSize{6, 99};        // the sizes the text-box editor offers
};
inline constexpr TOptionRanges OptionRanges{};

// Constants read by several subsystems.
inline constexpr double ParamEps = 1e-6;
inline constexpr double DefAniStep = 0.001;
inline constexpr double DefNumberQuant = 0.001;
inline constexpr double CollinearityRatio = 0.01;
inline constexpr double LineFitQuality = 0.999;
inline constexpr double CircleFitQuality = 0.998;
inline constexpr bool UseDoubleBuffer = true;
inline constexpr int PolyFillMode = 1; // alternate
inline constexpr int DefDragStrategy = 0;
inline constexpr int NameRenderWidth = 210;
inline constexpr int NameRenderHeight = 70;
inline constexpr char16_t CurrentFileHeader[] = u"TARVIK 3.8";
inline constexpr char16_t BracketChars[] = u"()[]{}";
inline constexpr std::uint32_t SignCodeMask = 0x5A3C9E71u;

// An undefined coordinate, and the value legacy files use for it.
inline constexpr double UndefinedCoord = 1e100;
inline constexpr double LegacyUndefinedCoord = 1.1e100;

GlobalSettings& Settings();
void ResetSettings();

} // namespace planora
