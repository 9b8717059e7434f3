#pragma once
// Number objects: boxes on the sheet that show a value. TGNumber gives them the box, the place on
// the window (the screen anchor is what the user set; the world anchor follows it, except for scaled
// output), the font and the basic context menu. TGNumberObj is the slider: a free object whose
// value the user sets by dragging its knob or clicking its buttons; terms read it by name, and it
// can drive the animation and dynamic loci. The term display TGTermObj is in GTermObj.h.
#include "math/Vector3.h"
#include "model/GParentObj.h"
#include "model/LegacyObjRecords.h"

namespace planora {

class TValueReader;

// Looks of a slider (FMyShape).
inline constexpr int nsSlider = 1;
inline constexpr int nsMinimized = 2;

// Hit codes of a slider's Dist (kept in LastDist); a non-negative value is a hit on the track.
inline constexpr double NumberMissed = 1e300;
inline constexpr double NumberHitBox = -1.0;
inline constexpr double NumberHitUp = -2.0;
inline constexpr double NumberHitDown = -3.0;

// Cursor ids answered by GetMatchingCursor: the main window maps them to shapes.
inline constexpr int NumberCursorArrow = -2;
inline constexpr int NumberCursorHand = 1;
inline constexpr int NumberCursorPliers = 5;

// Top-left screen point for a new number box: below the boxes of the valid number objects in the
// first column that has room, columns 150 pixels apart.
[[nodiscard]] TPoint GetFreePlace4NewNumber(const TGeoObjListe& list);

class TGNumber : public TGParentObj {
    PLANORA_CLASS(TGNumber, TGParentObj)

public:
    [[nodiscard]] bool ShowName() const noexcept { return FShowName; }
    void WriteShowName(bool Value);
    // World anchor from the screen anchor, then the geometry anew.
    virtual void ReDimData();
    // The text a formatted-text edit gets when the number is pasted into it: the name between blanks.
    [[nodiscard]] QString MeasureText() const;
    void InsertMeasureInto(TMeasureTarget& Target) const override;

    void WriteMyShape(int Value) override;
    void Rescale() override;
    void VirtualizeCoords() override;
    void PrepareDrawing(bool Draw) override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    bool IsNearMouse() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    void SetNewName(const QString& NewName) override;

    // Value in the general format with Digits significant digits at least, and as many more as
    // its whole part and the last decimal of Step (0: none) need, so that a number on the step's
    // grid reads as it was typed; the exponent format when that is long (at most 15 digits).
    [[nodiscard]] static QString ValueText(double Value, int Digits, double Step = 0.0);
    // ValueText after Prefix, centred in Rect.
    static void DrawValueIn(TCanvas& Canvas, const TRect& Rect, const QString& Prefix, int Digits, double Value,
                            double Step = 0.0);
    static void DrawCenteredHTML(TCanvas& Canvas, const QString& Text, const TRect& Rect);

    int NumWidth = 0;
    int NumHeight = 0;
    TRect ValRect;
    TRect ObjRect;

protected:
    // Screen anchor at the drawing's next free place, world anchor from it.
    void PlaceAtFreePlace();
    // The "position" child: world anchor and box size.
    void WritePositionNode(pugi::xml_node node) const;
    void ReadPositionNode(const pugi::xml_node& DE);
    // Moves the world anchor by the last mouse move (the box follows the mouse).
    void FollowMouse();
    // The label before a shown value: the name and an equals sign, or nothing.
    [[nodiscard]] QString ValueLabel() const;
    [[nodiscard]] double PixelsPerUnit() const;
    // Changes a field that shapes the box: erased, changed, laid out and drawn again.
    template <class T>
    void ChangeLayout(T& field, const T& value)
    {
        if (field == value)
            return;
        ChangeVisibly([&] {
            field = value;
            UpdateScreenCoords();
        });
    }
    // The drawing's start font at a character height of 12 pixels times the scale, in colour.
    void ApplyBoxFont(TCanvas& canvas, TColor colour) const;

    bool FShowName = false;
};

class TGNumberObj : public TGNumber, public TLegacyLoadable {
    PLANORA_CLASS(TGNumberObj, TGNumber)

public:
    using TGeoObj::Init;
    // Values are taken as given (not clamped); the box is at least 250 pixels wide.
    void Init(TGeoObjListe* iObjList, int iWidth, double iValMin, double iValue, double iValMax, bool iis_visible);
    // Macro prototype of GO (or the standard one for a null GO).
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

    [[nodiscard]] double Value() const noexcept { return FValue; }
    [[nodiscard]] double MinValue() const noexcept { return FValMin; }
    [[nodiscard]] double MaxValue() const noexcept { return FValMax; }
    [[nodiscard]] double Quant() const noexcept { return FQuant; }
    // Sets the value, clamped to the range (quantised unless a term sets a slider); the
    // descendants follow unless the mouse drags the slider, whose drag updates them itself.
    void WriteValue(double x);
    // One step of a held button of the minimised look; whether the value changed.
    bool AdjustValue();
    bool AdjustBorders();
    void SetAllValues(double vmin, double vact, double vmax, double vquant);
    void SetAniParams(double vmin, double vact, double vmax, double vstep) override;
    void UpdateSliderPos();
    // The step of the up and down buttons: the quant, or a power of ten that fits the range.
    [[nodiscard]] double StepSize() const;

    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    double GetValue(int selector) const override;
    void UpdateScreenCoords() override;
    void UpdateParams() override;
    void DrawIt() override;
    void EraseIt() override;
    double Dist(double xm, double ym) override;
    int GetMatchingCursor(TPoint mpt) const override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    void SaveState() override;
    void RestoreState() override;
    void Invalidate() override;
    QString GetInfo() const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;

    double ReadAniMinValue() const override { return FValMin; }
    double ReadAniMaxValue() const override { return FValMax; }
    double ReadAniValue() const override { return FValue; }
    void WriteAniValue(double V) override;
    bool CanControlAnimation() const override { return true; }
    bool IsDynamicLocLineControl() const override { return true; }
    bool IsLineBound(TGeoObj*& TL) const override;
    bool SetLinePosition(double tv) override;
    // The parameters of a locus driven by the number: the range with 50 inner samples.
    void ResetOLCPList(TVector3List& PointList) const override;

    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // The macro-file form: number, name, position and values.
    pugi::xml_node CreateProtoTypNode(pugi::xml_node& ListNode) const override;
    void CreateProtoTypFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // The second legacy generation's data after the common part.
    void LoadLegacyData(TValueReader& R);
    // Sliders came after the oldest generation: Load raises EStreamError.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    int valpx = 0;
    int valpxmin = 0;
    int valpxmax = 0;
    int valpy = 0;
    TRect MinRect;
    TRect MaxRect;
    TRect BarRect;

private:
    void WriteValueNode(pugi::xml_node node) const;
    void ReadValueNode(const pugi::xml_node& DE);
    // Range and step from outside (dialogs, files): non-finite values are refused.
    void SetRange(double vmin, double vmax);
    // Stores range and value as given, a non-finite one replaced (the range by 0, the value by the
    // lower end).
    void StoreValues(double vmin, double v, double vmax);
    // The value snapped to the quant and clamped; BoundParam keeps it unsnapped.
    void SetQuantisedValue(double x);
    // One click on a button: the value moves by one step to a multiple of the step, within the range.
    void StepValue(bool up);
    void TrackToMouse();
    [[nodiscard]] bool IsDraggedByMouse() const;
    void PropagateValue();
    [[nodiscard]] int DisplayDigits() const;

    double FValMin = 0.0;
    double FValue = 0.0;
    double FValMax = 0.0;
    double FQuant = 0.0;
};

// Registers the number, slider and term-object classes and their texts (start-up, after
// RegisterGeoClasses).
void RegisterNumberClasses();
void RegisterNumberTexts();

} // namespace planora
